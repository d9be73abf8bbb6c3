// What the browser tests share: the site served from 127.0.0.1 by
// tools/serve, Debian's chromium driven by puppeteer-core, both ended
// whatever happens.
'use strict';
const path = require('path');
const puppeteer = require('puppeteer-core');
const {serve} = require('../../tools/serve');

const kChromium = process.env.FJOLBAR_CHROMIUM || '/usr/bin/chromium';

// Runs body(page, url) with a fresh browser and server; both are ended after
// it, and at the latest after `seconds`, which fails the test.
async function withPage(site, seconds, body, options = {}) {
  const {server, url} = await serve(site, 0);
  let browser = null;
  const timer = setTimeout(() => {
    console.error(`FAIL: no result within ${seconds} s`);
    if (browser && browser.process())
      browser.process().kill('SIGKILL');
    process.exit(1);
  }, seconds * 1000);
  try {
    browser = await puppeteer.launch({
      executablePath: kChromium,
      headless: options.headless === false ? false : true,
      // A browser on a screen shows the page at its own window's size.
      defaultViewport: options.headless === false ? null : undefined,
      args: [
        '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
        '--autoplay-policy=no-user-gesture-required', '--no-first-run', '--mute-audio',
        ...(options.args || []),
      ],
      ignoreDefaultArgs: options.keepAudio ? ['--mute-audio'] : [],
      protocolTimeout: seconds * 1000,
    });
    const page = await browser.newPage();
    if (options.headless !== false)
      await page.setViewport({width: 1000, height: 600});
    if (options.prepare)
      await options.prepare(page);
    page.on('pageerror', (error) => console.error(`page error: ${error.message}`));
    page.on('console', (message) => {
      if (process.env.FJOLBAR_WEB_VERBOSE)
        console.error(`console: ${message.text()}`);
    });
    return await body(page, url, browser);
  } finally {
    clearTimeout(timer);
    if (browser)
      await browser.close().catch(() => browser.process() && browser.process().kill('SIGKILL'));
    server.close();
    server.closeAllConnections && server.closeAllConnections();
  }
}

// Opens the page with `query`, waits until it can start, and starts it with
// a click, as a person does.
async function startDemo(page, url, query) {
  await page.goto(url + (query ? '?' + query : ''));
  await page.waitForFunction(() => document.body.dataset.state === 'ready', {timeout: 120000});
  await page.click('#start');
}

module.exports = {withPage, startDemo};
