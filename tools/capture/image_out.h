// PNG output of captured frames (RGBA, bottom row first, as GL reads them).
// Every file is written under a temporary name and renamed when complete, so
// a stopped capture never leaves half a picture behind.
#pragma once

#include <atomic>
#include <string>

class CPictureScaler;

// Fast to write (what a folder of every frame needs), or small.
enum class EPngCompression { Fast, Small };

// Upright, as the frame is, or scaled to the scaler's size when one is given.
// `cancel` (may be null), once set, stops the work and leaves no file. False
// with "PATH: reason" in `error`.
bool writeFramePng(const std::string &path, const unsigned char *rgba, int width, int height,
                   const CPictureScaler *scaler, EPngCompression compression, const std::atomic<bool> *cancel,
                   std::string &error);

// RGB, top row first.
bool writeRgbPng(const std::string &path, const unsigned char *rgb, int width, int height,
                 EPngCompression compression, std::string &error);
