// Drives the page in Debian's chromium for the browser tests (web.sh), one
// case per run; the files it writes are for web.sh to judge.
//   drive.js frames SITE OUT QUERY T1,T2,...  the frames nearest these demo times
//                                       on the virtual clock, OUT/tSSS.mmm.rgba
//   drive.js whole SITE OUT              the whole demo on the real clock: the
//                                       sound it played (OUT/sound.raw), the
//                                       browser's decode of the track
//                                       (OUT/decode.raw), frames shown a
//                                       second (OUT/fps: demo-time fps lines)
//   drive.js sync SITE SECONDS           the demo on the screen ($DISPLAY) in full
//                                       screen, its sound to the sound server,
//                                       until SECONDS after the track started;
//                                       then Escape
//   drive.js escape SITE                 Escape ends the demo, with status 0
//   drive.js missing SITE PATH           the demo without PATH: its message
//                                       box, then the demo goes on to its end
//   drive.js nowebgl SITE                a browser without WebGL: one sentence
//   drive.js nosound SITE                a browser without Web Audio: the demo
//                                       plays to its end, silent
// Raw files: RGBA bottom row first, 800 x 600; sound 16-bit stereo interleaved.
'use strict';
const fs = require('fs');
const path = require('path');
const {withPage, startDemo} = require('./browser');

function fail(message) {
  throw new Error(message);
}

function stillName(t) {
  return 't' + t.toFixed(3).padStart(7, '0');
}

// A kept frame's bytes out of the page, in pieces small enough for the protocol.
async function keptFrame(page, frame) {
  const base64 = await page.evaluate((k) => {
    const rgba = Module.keptFrames[k].rgba;
    let text = '';
    for (let i = 0; i < rgba.length; i += 0x8000)
      text += String.fromCharCode.apply(null, rgba.subarray(i, i + 0x8000));
    return btoa(text);
  }, frame);
  return Buffer.from(base64, 'base64');
}

async function frames(site, out, query, times) {
  const wanted = times.split(',').map(Number);
  await withPage(site, 600, async (page, url) => {
    await startDemo(page, url, `clock=virtual&at=${times}${query ? '&' + query : ''}`);
    const count = new Set(wanted.map((t) => Math.round(t * 60))).size;
    await page.waitForFunction((n) => Object.keys(Module.keptFrames).length >= n ||
                                   document.body.dataset.state === 'ended',
                               {timeout: 540000, polling: 200}, count);
    for (const t of wanted) {
      const frame = Math.round(t * 60);
      if (!(await page.evaluate((k) => k in Module.keptFrames, frame)))
        fail(`no frame ${frame} (demo time ${t})`);
      fs.writeFileSync(path.join(out, stillName(t) + '.rgba'), await keptFrame(page, frame));
    }
  });
}

// Every block the page's sound node plays, as 16-bit samples, and the frames
// shown by the second.
async function whole(site, out) {
  await withPage(site, 400, async (page, url) => {
    await startDemo(page, url, '');
    await page.waitForFunction(() => !!Module.soundNode || document.body.dataset.state === 'ended',
                               {timeout: 60000});
    await page.evaluate(() => {
      const node = Module.soundNode;
      const fill = node.onaudioprocess;
      window.recorded = [];
      node.onaudioprocess = (event) => {
        fill(event);
        const b = event.outputBuffer;
        const l = b.getChannelData(0);
        const r = b.getChannelData(1);
        const block = new Int16Array(b.length * 2);
        for (let i = 0; i < b.length; ++i) {
          block[2 * i] = Math.max(-32768, Math.min(32767, Math.round(l[i] * 32768)));
          block[2 * i + 1] = Math.max(-32768, Math.min(32767, Math.round(r[i] * 32768)));
        }
        window.recorded.push(block);
      };
      // Frames shown by the second of the demo's clock, which starts with the track.
      window.shown = [];
      window.sampler = setInterval(() => {
        if (Module.trackStarted)
          window.shown.push([(performance.now() - Module.trackStarted) / 1000, Module.framesShown]);
      }, 1000);
    });
    await page.waitForFunction(() => document.body.dataset.state === 'ended', {timeout: 360000, polling: 1000});
    const result = await page.evaluate(() => {
      clearInterval(window.sampler);
      return {code: document.body.dataset.exitCode, context: Module.audioContext ? Module.audioContext.state : 'none',
              shown: window.shown};
    });
    if (result.code !== '0')
      fail(`the demo ended with status ${result.code}`);
    const lines = [];
    for (let i = 1; i < result.shown.length; ++i) {
      const [t0, n0] = result.shown[i - 1];
      const [t1, n1] = result.shown[i];
      lines.push(`${t1.toFixed(1)} ${((n1 - n0) / (t1 - t0)).toFixed(1)}`);
    }
    fs.writeFileSync(path.join(out, 'fps'), lines.join('\n') + '\n');
    const sound = await page.evaluate(() => {
      let n = 0;
      for (const b of window.recorded) n += b.length;
      const all = new Int16Array(n);
      let at = 0;
      for (const b of window.recorded) { all.set(b, at); at += b.length; }
      let text = '';
      const bytes = new Uint8Array(all.buffer);
      for (let i = 0; i < bytes.length; i += 0x8000)
        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      return btoa(text);
    });
    fs.writeFileSync(path.join(out, 'sound.raw'), Buffer.from(sound, 'base64'));
    const decode = await page.evaluate(async () => {
      const bytes = Module.FS.readFile('data/music/velmora.mp3');
      const context = new OfflineAudioContext(2, 1, 44100);
      const b = await context.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length));
      const l = b.getChannelData(0);
      const r = b.getChannelData(1);
      const pcm = new Int16Array(b.length * 2);
      for (let i = 0; i < b.length; ++i) {
        pcm[2 * i] = Math.max(-32768, Math.min(32767, Math.round(l[i] * 32768)));
        pcm[2 * i + 1] = Math.max(-32768, Math.min(32767, Math.round(r[i] * 32768)));
      }
      let text = '';
      const u8 = new Uint8Array(pcm.buffer);
      for (let i = 0; i < u8.length; i += 0x8000)
        text += String.fromCharCode.apply(null, u8.subarray(i, i + 0x8000));
      return btoa(text);
    });
    fs.writeFileSync(path.join(out, 'decode.raw'), Buffer.from(decode, 'base64'));
  });
}

// As a viewer sees and hears it: a browser window on the screen, no muting.
async function sync(site, seconds) {
  await withPage(site, 120 + seconds * 2, async (page, url) => {
    await startDemo(page, url, '');
    await page.waitForFunction(() => !!Module.trackStarted || document.body.dataset.state === 'ended',
                               {timeout: 60000});
    await page.waitForFunction((s) => performance.now() - Module.trackStarted > s * 1000 ||
                                   document.body.dataset.state === 'ended',
                               {timeout: seconds * 2000, polling: 500}, seconds);
    const state = await page.evaluate(() => [document.body.dataset.state, !!document.fullscreenElement,
                                             Module.framesShown]);
    if (state[0] === 'ended')
      fail('the demo ended before Escape');
    if (!state[1])
      fail('the demo did not go full screen');
    console.log(`${state[2]} frames shown`);
    // The demo's time zero on the wall clock that the recording is stamped with.
    console.log(`origin ${await page.evaluate(() => ((performance.timeOrigin + Module.trackStarted) / 1000).toFixed(4))}`);
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => document.body.dataset.state === 'ended', {timeout: 10000})
        .catch(() => fail('the demo went on after Escape'));
  }, {headless: false, keepAudio: true, args: ['--window-position=0,0', '--window-size=800,600']});
}

async function escape(site) {
  await withPage(site, 120, async (page, url) => {
    await startDemo(page, url, '');
    await page.waitForFunction(() => (Module.framesShown || 0) > 30, {timeout: 60000});
    if (await page.evaluate(() => document.body.dataset.state === 'ended'))
      fail('the demo ended before Escape');
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => document.body.dataset.state === 'ended', {timeout: 10000})
        .catch(() => fail('the demo went on after Escape'));
    const code = await page.evaluate(() => document.body.dataset.exitCode);
    if (code !== '0')
      fail(`Escape ended the demo with status ${code}`);
    const shownAfter = await page.evaluate(() => [Module.framesShown, !!Module.soundNode,
                                                  !document.getElementById('end').hidden]);
    if (shownAfter[1])
      fail('the sound goes on after the end');
    if (!shownAfter[2])
      fail('no end screen');
  });
}

async function missing(site, left) {
  await withPage(site, 300, async (page, url) => {
    await startDemo(page, url, `clock=virtual&at=149&without=${encodeURIComponent(left)}`);
    await page.waitForFunction(() => !!document.body.dataset.box, {timeout: 60000})
        .catch(() => fail(`no message box for a missing ${left}`));
    const box = await page.evaluate(() => document.body.dataset.box);
    console.log(`box: ${box}`);
    if (!box.includes(left))
      fail(`the message box does not name ${left}: ${box}`);
    await page.click('#box-ok');
    await page.waitForFunction(() => document.body.dataset.state === 'ended' || !!document.body.dataset.box,
                               {timeout: 240000, polling: 200});
    const state = await page.evaluate(() => [document.body.dataset.state, document.body.dataset.box,
                                             Object.keys(Module.keptFrames).length]);
    if (state[1])
      fail(`a second message box: ${state[1]}`);
    if (state[2] !== 1)
      fail('the demo did not go on to demo time 149 s');
  });
}

async function noWebGL(site) {
  await withPage(site, 60, async (page, url) => {
    await page.goto(url);
    await page.waitForFunction(() => document.body.dataset.state === 'nowebgl', {timeout: 30000})
        .catch(() => fail('the page did not notice that WebGL is missing'));
    const said = await page.evaluate(() => document.getElementById('status').textContent);
    console.log(`page: ${said}`);
    if (!/WebGL/.test(said))
      fail(`the page says: ${said}`);
  }, {args: ['--disable-webgl', '--disable-3d-apis']});
}

async function noSound(site) {
  const hideAudio = (page) => page.evaluateOnNewDocument(() => {
    delete window.AudioContext;
    delete window.webkitAudioContext;
  });
  await withPage(site, 300, async (page, url) => {
    await startDemo(page, url, 'clock=virtual&at=30,149');
    await page.waitForFunction(() => document.body.dataset.state === 'ended' || !!document.body.dataset.box,
                               {timeout: 240000, polling: 200});
    const state = await page.evaluate(() => [document.body.dataset.exitCode, document.body.dataset.box,
                                             Object.keys(Module.keptFrames).length, typeof AudioContext]);
    if (state[3] !== 'undefined')
      fail('the browser still has Web Audio');
    if (state[1])
      fail(`a message box: ${state[1]}`);
    if (state[0] !== '0' || state[2] !== 2)
      fail(`the demo ended with status ${state[0]} after ${state[2]} of 2 frames`);
  }, {prepare: hideAudio});
}

async function main() {
  const [mode, site, ...rest] = process.argv.slice(2);
  if (mode === 'frames' && rest.length === 3)
    return frames(site, rest[0], rest[1], rest[2]);
  if (mode === 'whole' && rest.length === 1)
    return whole(site, rest[0]);
  if (mode === 'sync' && rest.length === 1)
    return sync(site, Number(rest[0]));
  if (mode === 'escape' && rest.length === 0)
    return escape(site);
  if (mode === 'missing' && rest.length === 1)
    return missing(site, rest[0]);
  if (mode === 'nowebgl' && rest.length === 0)
    return noWebGL(site);
  if (mode === 'nosound' && rest.length === 0)
    return noSound(site);
  console.error('usage: drive.js frames SITE OUT QUERY TIMES | whole SITE OUT | sync SITE SECONDS | escape SITE |' +
                ' missing SITE PATH |' +
                ' nowebgl SITE | nosound SITE');
  process.exit(2);
}

main().then(() => process.exit(0), (error) => {
  console.error(`FAIL: ${error.message}`);
  process.exit(1);
});
