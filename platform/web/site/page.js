// The page around the demo: the start screen and the data set's progress,
// the start click (sound and full screen need one), the demo's message boxes
// and its end. URL parameters: clock=virtual (one frame period per frame),
// fps=RATE, at=T1,T2 (only the frames nearest these demo times drawn, kept
// for whoever drives the page), without=PATH (a data file left out) and
// textures=off (the tests' control).
'use strict';

var parameters = new URLSearchParams(location.search);
var startScreen = document.getElementById('start');
var statusLine = document.getElementById('status');
var progressBar = document.getElementById('progress-bar');
var canvas = document.getElementById('canvas');
var ready = false;
var started = false;

function say(text) {
  statusLine.textContent = text;
}

function hasWebGL() {
  var probe = document.createElement('canvas');
  try {
    return !!(probe.getContext('webgl2') || probe.getContext('webgl'));
  } catch (e) {
    return false;
  }
}

// Sound starts only from a user's gesture; without Web Audio the demo plays silent.
function openAudio() {
  var Context = window.AudioContext || window.webkitAudioContext;
  if (!Context)
    return null;
  try {
    var context = new Context({sampleRate: 44100, latencyHint: 'interactive'});
    context.resume();
    return context;
  } catch (e) {
    return null;
  }
}

function start() {
  if (!ready || started)
    return;
  started = true;
  Module.audioContext = openAudio();
  var page = document.documentElement;
  if (page.requestFullscreen)
    page.requestFullscreen().catch(function() {});
  var left = parameters.get('without');
  if (left) {
    try {
      Module.FS.unlink(left);
    } catch (e) {
    }
  }
  startScreen.hidden = true;
  Module.callMain([]);
}

var Module = {
  canvas: canvas,
  keptFrames: {},
  print: function(text) { console.log(text); },
  printErr: function(text) { console.warn(text); },
  // Emscripten reports the data set's download as "... (loaded/total)".
  setStatus: function(text) {
    var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
    if (m)
      progressBar.style.width = (100 * Number(m[1]) / Number(m[2])) + '%';
  },
  onRuntimeInitialized: function() {
    ready = true;
    progressBar.style.width = '100%';
    say('Click or press a key to start.');
    document.body.dataset.state = 'ready';
  },
  showCanvas: function(shown) {
    canvas.classList.toggle('shown', shown);
    if (shown)
      canvas.focus();
  },
  showMessageBox: function(text, caption, done) {
    var box = document.getElementById('box');
    var ok = document.getElementById('box-ok');
    document.getElementById('box-caption').textContent = caption;
    document.getElementById('box-text').textContent = text;
    box.hidden = false;
    document.body.dataset.box = caption + ': ' + text;
    ok.focus();
    ok.onclick = function() {
      box.hidden = true;
      delete document.body.dataset.box;
      done();
    };
  },
  keepFrame: function(frame, rgba, width, height) {
    Module.keptFrames[frame] = {rgba: rgba, width: width, height: height};
  },
  demoEnded: function(code) {
    if (document.fullscreenElement && document.exitFullscreen)
      document.exitFullscreen().catch(function() {});
    if (Module.soundNode) {
      Module.soundNode.disconnect();
      Module.soundNode = null;
    }
    document.getElementById('end').hidden = false;
    document.body.dataset.state = 'ended';
    document.body.dataset.exitCode = code;
  },
};

document.getElementById('again').onclick = function() {
  location.reload();
};
startScreen.addEventListener('click', start);
document.addEventListener('keydown', function(event) {
  if (!started)
    start();
});

if (!hasWebGL()) {
  document.getElementById('progress').hidden = true;
  say('fjolbar needs WebGL, which this browser does not offer or has turned off.');
  document.body.dataset.state = 'nowebgl';
} else {
  var script = document.createElement('script');
  script.src = 'fjolbar.js';
  script.onerror = function() {
    say('The demo could not be loaded.');
  };
  document.body.appendChild(script);
}
