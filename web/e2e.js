// End-to-end test of the web build in a real browser: Debian's Chromium, headless, with a phone's
// landscape screen and touch. It plays through the page's touch screen only and reads the game
// through the page's hook (Module.zombiesState(), see app/desktop/WebState.h).
//
//   node web/e2e.js [--site DIR] [--shot FILE.png] [--figures]
//
// --figures also measures the game's own CPU time per frame with the first round's zombies and
// prints it with the load time (see the README's Web section).
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { serve } = require('./server');
const { chromium, devices } = require('playwright-core');

const argv = process.argv.slice(2);
function option(name, fallback) {
  const i = argv.indexOf(name);
  if (i < 0) return fallback;
  if (i + 1 >= argv.length || argv[i + 1].startsWith('--')) {
    console.error(`e2e: ${name} needs a value`);
    process.exit(2);
  }
  return argv[i + 1];
}
for (const a of argv)
  if (a.startsWith('--') && !['--site', '--shot', '--figures'].includes(a)) {
    console.error(`e2e: unknown argument '${a}' (--site DIR, --shot FILE.png, --figures)`);
    process.exit(2);
  }
const site = path.resolve(option('--site', path.join(__dirname, '..', 'build-web', 'site')));
const shotFile = path.resolve(option('--shot', path.join(path.dirname(site), 'e2e.png')));
const figures = argv.includes('--figures');
if (!fs.existsSync(path.join(site, 'zombies.wasm'))) {
  console.error(`e2e: no web build in ${site} (run web/build)`);
  process.exit(2);
}

// The game runs on SwiftShader here, a few frames a second: every wait is counted in frames of the
// game, with a wall-clock limit so a stuck page fails instead of hanging.
const kTimeoutMs = 120000;

let server, browser, page, cdp;
const shotDir = path.dirname(shotFile);

// Every GL error the browser logs fails the test (Chromium writes them to the console as
// "[.WebGL-...] GL_INVALID_OPERATION: ..." and "WebGL: ..." lines); so does any file the page asks
// for and does not get.
const glErrors = [];
const missingFiles = [];
function watch(p) {
  p.on('pageerror', (e) => console.error(`page error: ${e.message}`));
  p.on('console', (m) => {
    const text = m.text();
    if (/GL_INVALID|GL_OUT_OF_MEMORY|WebGL:|WebGL warning|CONTEXT_LOST/i.test(text)) glErrors.push(text);
  });
  p.on('response', (r) => { if (r.status() >= 400) missingFiles.push(`${r.status()} ${r.url()}`); });
}
function checkConsole() {
  if (glErrors.length)
    throw new Error(`the browser logged ${glErrors.length} GL error(s), first: ${glErrors.slice(0, 3).join(' | ')}`);
  if (missingFiles.length) throw new Error(`the page asked for files it did not get: ${missingFiles.join(', ')}`);
}

async function state() {
  return page.evaluate(() => (window.Module && Module.zombiesState ? Module.zombiesState() : null));
}

async function until(what, check, timeoutMs = kTimeoutMs) {
  const end = Date.now() + timeoutMs;
  let s = null;
  while (Date.now() < end) {
    s = await state();
    if (s && s.errors && s.errors.length) throw new Error(`the page reports: ${s.errors.join(' | ')}`);
    checkConsole();
    if (s && check(s)) return s;
    await page.waitForTimeout(100);
  }
  throw new Error(`timed out waiting for ${what}; last state: ${JSON.stringify(s && {
    scene: s.scene, frame: s.frame, time: s.time, audio: s.audio, device: s.device, controllers: s.controllers,
    controls: s.controls.map((c) => c.name) })}`);
}

async function frames(n) {
  const s = await state();
  return until(`${n} frames`, (t) => t.frame >= s.frame + n);
}

// Fingers go down, move and lift through the browser's own touch input (CDP), so several can be on
// the screen at once; each change waits for the game to see a frame.
const fingers = new Map();
async function touch(type) {
  const points = [...fingers.entries()].map(([id, p]) => ({ x: p.x, y: p.y, id, radiusX: 4, radiusY: 4, force: 1 }));
  await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
}
async function down(id, x, y) {
  fingers.set(id, { x, y });
  await touch('touchStart');
  await frames(1);
}
async function move(id, x, y) {
  fingers.set(id, { x, y });
  await touch('touchMove');
  await frames(1);
}
async function up(id) {
  // A lift lists the fingers still down; the lifted one is the one missing.
  fingers.delete(id);
  await touch('touchEnd');
  await frames(1);
}
async function tap(x, y) {
  await down(9, x, y);
  await up(9);
}

function control(s, test) {
  return s.controls.find((c) => test.test(c.name) || test.test(c.text));
}
function text(s, name) {
  return s.texts.find((t) => t.name === name);
}
function overlap(a, b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
// PLAY shows the interstitial, which also starts the map once the menu's advert link is up (6 s
// in): a card is closed, and PLAY is tapped again while the map has not started (before the advert
// has loaded and the link is up it does nothing yet).
async function play() {
  for (let tries = 0; tries < 20; ++tries) {
    const before = await tapControl('play button', /^PlayButton$/).then(state);
    let s = await until('the map, an advert card or a second of the menu', (x) =>
      (x.scene !== 'Menu' && x.player) || text(x, 'Tag') || x.time > before.time + 1);
    if (text(s, 'Tag')) s = await closeAdvert();
    if (s.scene !== 'Menu') break;
  }
  return until('a map after the menu', (x) => x.scene !== 'Menu' && x.player && !text(x, 'Tag'));
}
// An advert card is up: its corner counts down, then its cross closes it, as a finger would.
async function closeAdvert() {
  await until('the advert card\'s cross', (x) => control(x, /^Close$/));
  await tapControl('advert close', /^Close$/);
  return until('the card gone', (x) => !text(x, 'Tag'));
}
async function tapControl(what, pattern) {
  const s = await until(`the ${what}`, (t) => control(t, pattern));
  const c = control(s, pattern);
  await tap(c.page.cx, c.page.cy);
  return c;
}

test.before(async () => {
  server = await serve(site, 0);
  browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    // Root needs --no-sandbox; WebGL2 without a GPU comes from SwiftShader through ANGLE.
    // A phone's sound policy: nothing plays before the user touches the page.
    args: ['--no-sandbox', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           '--autoplay-policy=user-gesture-required'],
  });
  // A phone held sideways, with touch. One device pixel per CSS pixel keeps SwiftShader's frames
  // quick enough to play; the layout is the phone's.
  const phone = devices['Pixel 7 landscape'];
  const context = await browser.newContext({ ...phone, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
  // A game controller as the Gamepad API shows one (a standard mapping), idle until a test moves it.
  await context.addInitScript(() => {
    const pad = {
      id: 'Test pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard', timestamp: 1,
      axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
    };
    window.testPad = pad;
    navigator.getGamepads = () => [pad, null, null, null];
  });
  page = await context.newPage();
  watch(page);
  cdp = await context.newCDPSession(page);
});

test.after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
});

test('the game plays with touch in a phone browser', async (t) => {
  const started = Date.now();
  await page.goto(`http://127.0.0.1:${server.address().port}/index.html`);
  let s = await until('the first frames', (x) => x.frame >= 3);
  const loadMs = s.figures.firstFrameMs;
  assert.ok(loadMs > 0, 'the page reports when it drew its first frame');
  const canvas = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { w: r.width, h: r.height, vw: innerWidth, vh: innerHeight };
  });
  assert.deepEqual([canvas.w, canvas.h], [canvas.vw, canvas.vh], 'the game fills the screen');

  // Sound waits for the first touch, as browsers require.
  const soundBefore = s.audio;

  await t.test('the page has its icon', async () => {
    const icon = await page.evaluate(async () => {
      const link = document.querySelector('link[rel~="icon"]');
      if (!link) return null;
      const r = await fetch(link.href);
      return { status: r.status, type: r.headers.get('content-type'), bytes: (await r.arrayBuffer()).byteLength };
    });
    assert.ok(icon, 'the page names an icon');
    assert.equal(icon.status, 200, 'the icon is served');
    assert.ok(icon.bytes > 100, `the icon has content (${icon.bytes} bytes, ${icon.type})`);
  });

  await t.test('the menu: map, difficulty, play', async () => {
    if (s.scene !== 'Menu') return;  // a build whose first scene opens the map at once
    await tapControl('play menu button', /^PlayMenuButton$/);
    await tapControl('map button', /^SkyCityButton$/);
    const dropdown = await tapControl('difficulty dropdown', /^LevelDropdown$/);
    // The open list shows the difficulties; take one other than what the dropdown says.
    const option = await until('a difficulty to pick', (x) =>
      x.controls.find((c) => c !== dropdown && /^(easy|medium|hard|f[aá]cil|normal|dif[ií]cil)$/i.test(c.text.trim()) &&
        c.text !== dropdown.text));
    const rows = option.controls.filter((c) => /^(easy|medium|hard)$/i.test(c.text.trim()) && c !== dropdown);
    for (const r of [dropdown, ...rows])
      assert.ok(r.page.h >= 48, `the dropdown's "${r.text}" is ${r.page.h.toFixed(1)} CSS pixels tall, under 48`);
    await page.screenshot({ path: path.join(shotDir, 'e2e-levels.png') });
    const pick = option.controls.find((c) => /^(easy|medium|hard|f[aá]cil|normal|dif[ií]cil)$/i.test(c.text.trim()) &&
      c.text !== dropdown.text);
    await tap(pick.page.cx, pick.page.cy);
    assert.ok(!control(await state(), /^ExitButton$/), 'a page that cannot close itself offers no Exit');
    s = await play();
  });

  s = await until('the player and his controls', (x) =>
    x.player && x.camera && x.gun && control(x, /^FireButton$/) && control(x, /^MoveJoystick$/));
  const size = { w: canvas.w, h: canvas.h };

  await t.test('the first touch starts the sound', async () => {
    // A tap on empty ground on the right (the look pad) changes nothing else.
    await tap(size.w * 0.62, size.h * 0.45);
    // Headless Chromium may let a page play before any touch whatever its flags say; a phone
    // would not, so only "running after the touch" is required here.
    assert.notEqual(soundBefore, 'none', 'SDL opened its web audio device');
    if (soundBefore !== 'running') console.log(`e2e: sound before the first touch: ${soundBefore}`);
    await until('running sound', (x) => x.audio === 'running', 20000);
  });

  await t.test('a game controller walks and hides the touch controls', async () => {
    s = await state();
    const before = s.player;
    await page.evaluate(() => {
      const e = new Event('gamepadconnected');
      Object.defineProperty(e, 'gamepad', { value: window.testPad });
      window.dispatchEvent(e);
      // SDL takes an axis' first reading as its rest: a stick first stirs, then goes forward.
      window.testPad.axes[1] = -0.01;
      window.testPad.timestamp += 1;
    });
    await frames(3);
    await page.evaluate(() => {
      window.testPad.axes[1] = -1;  // the left stick pushed forward
      window.testPad.timestamp += 1;
    });
    const walked = await until('the touch controls hidden while the pad walks',
      (x) => x.player && !control(x, /^FireButton$/) && x.time >= s.time + 1.0, 30000);
    await page.evaluate(() => {
      window.testPad.axes[1] = 0;
      window.testPad.timestamp += 1;
    });
    const d = Math.hypot(walked.player.x - before.x, walked.player.z - before.z);
    assert.ok(d > 0.5, `the pad walked the player ${d.toFixed(2)} m`);
    // The first touch brings them back.
    await tap(size.w * 0.62, size.h * 0.45);
    await until('the touch controls back', (x) => control(x, /^FireButton$/));
  });

  await t.test('a control moved in the touch layout editor is there after a reload', async () => {
    s = await state();
    const before = control(s, /^PauseButton$/);
    await tapControl('pause button', /^PauseButton$/);
    await tapControl('options button', /^OptionsButton$/);
    await tapControl('controls tab', /^ControlsTab$/);
    await tapControl('touch layout button', /^TouchLayoutButton$/);
    await until('the layout editor', (x) => control(x, /^DoneButton$/));
    // The editor shows each control where it is: the pause button is dragged down from its place.
    const drop = 60;
    await down(5, before.page.cx, before.page.cy);
    for (let i = 1; i <= 6; ++i) await move(5, before.page.cx, before.page.cy + (drop * i) / 6);
    await up(5);
    await page.screenshot({ path: path.join(path.dirname(shotFile), 'e2e-layout-editor.png') });
    await tapControl('done button', /^DoneButton$/);
    await tapControl('back button', /^BackButton$/);
    await tapControl('continue button', /^ContinueButton$/);
    s = await until('the moved pause button', (x) => control(x, /^PauseButton$/));
    const moved = control(s, /^PauseButton$/);
    assert.ok(Math.abs(moved.page.cy - before.page.cy - drop) < 3, `moved from ${before.page.cy} to ${moved.page.cy}`);
    // The file reaches the page's storage asynchronously; then the page starts over.
    await page.waitForTimeout(1500);
    await page.reload();
    await until('the menu again', (x) => x.frame >= 3);
    if ((await state()).scene === 'Menu') {
      await tapControl('play menu button', /^PlayMenuButton$/);
      await tapControl('map button', /^SkyCityButton$/);
      await play();
    }
    s = await until('the pause button after the reload', (x) => x.scene !== 'Menu' && control(x, /^PauseButton$/));
    const kept = control(s, /^PauseButton$/);
    assert.ok(Math.abs(kept.page.cy - moved.page.cy) < 3 && Math.abs(kept.page.cx - moved.page.cx) < 3,
      `after the reload at ${kept.page.cx},${kept.page.cy}, left at ${moved.page.cx},${moved.page.cy}`);
  });

  await t.test('a drag on the look pad turns the view', async () => {
    const before = (await state()).camera;
    const x0 = size.w * 0.6, y0 = size.h * 0.45;
    await down(1, x0, y0);
    for (let i = 1; i <= 6; ++i) await move(1, x0 + i * 25, y0 - i * 3);
    await up(1);
    const after = (await state()).camera;
    const turned = Math.abs(((after.yaw - before.yaw + 540) % 360) - 180);
    assert.ok(turned > 5, `the view turned ${turned.toFixed(1)} degrees (yaw ${before.yaw} -> ${after.yaw})`);
  });

  await t.test('the joystick walks while a second finger looks', async () => {
    s = await state();
    const stick = control(s, /^MoveJoystick$/);
    const before = s.player;
    const yawBefore = s.camera.yaw;
    await down(2, stick.page.cx, stick.page.cy);
    await move(2, stick.page.cx, stick.page.cy - stick.page.h * 0.4);
    // Two fingers at once: the look finger drags while the stick is held forward.
    const x0 = size.w * 0.6, y0 = size.h * 0.5;
    await down(3, x0, y0);
    for (let i = 1; i <= 4; ++i) await move(3, x0 - i * 20, y0);
    await up(3);
    await until('a second of walking', (x) => x.time >= s.time + 1.0);
    const mid = await state();
    await up(2);
    const walked = Math.hypot(mid.player.x - before.x, mid.player.z - before.z);
    assert.ok(walked > 0.5, `the player walked ${walked.toFixed(2)} m`);
    const turned = Math.abs(((mid.camera.yaw - yawBefore + 540) % 360) - 180);
    assert.ok(turned > 3, `the second finger turned the view ${turned.toFixed(1)} degrees`);
  });

  await t.test('holding fire shoots and the ammunition count falls', async () => {
    s = await state();
    const hudBefore = Number(s.texts.find((x) => x.name === 'Magazine').text);
    const shotsBefore = s.shots;
    assert.equal(hudBefore, s.gun.rounds, 'the HUD shows the magazine');
    const fire = control(s, /^FireButton$/);
    await down(4, fire.page.cx, fire.page.cy);
    await until('a shot', (x) => x.shots > shotsBefore, 30000);
    await frames(2);
    await up(4);
    s = await state();
    const hudAfter = Number(s.texts.find((x) => x.name === 'Magazine').text);
    assert.ok(s.shots > shotsBefore, 'a shot was fired');
    assert.ok(hudAfter < hudBefore, `the HUD's ammunition fell from ${hudBefore} to ${hudAfter}`);
  });

  await t.test('the options: finger-sized rows, quality as one choice', async () => {
    await tapControl('pause button', /^PauseButton$/);
    await tapControl('options button', /^OptionsButton$/);
    for (const tab of [/^GraphicsTab$/, /^ControlsTab$/, /^SoundTab$/]) {
      await tapControl('a tab', tab);
      const shown = await frames(2);
      // Every control a finger can reach; the keyboard's key list is not shown on a touch screen.
      const rows = shown.controls.filter((c) => c.page.w > 0 && c.page.h > 0);
      const keyRows = rows.filter((c) => /^(Key_|ResetKeysButton$)/.test(c.name));
      assert.equal(keyRows.length, 0, `key rows shown on a phone: ${keyRows.map((c) => c.name).join(', ')}`);
      assert.ok(rows.length >= 4, `the tab shows its controls (${rows.map((c) => c.name).join(', ')})`);
      for (const r of rows)
        assert.ok(r.page.h >= 48, `${r.name} "${r.text}" is ${r.page.h.toFixed(1)} CSS pixels tall, under 48`);
      await page.screenshot({ path: path.join(shotDir, `e2e-options-${tab.source.replace(/\W/g, '')}.png`) });
    }
    await tapControl('graphics tab', /^GraphicsTab$/);
    const low = await tapControl('low quality', /^Low$/);
    s = await frames(2);
    await page.screenshot({ path: path.join(shotDir, 'e2e-options-low.png') });
    await tapControl('normal quality', /^Normal$/);
    // The render scale by a tap on its track: its left end is 25 %, then back near 100 %.
    s = await frames(1);
    const track = control(s, /^Track$/);
    await tap(track.page.x + 1, track.page.cy);
    s = await frames(2);
    const percent = Math.round(s.screen.renderScale * 100);
    assert.ok(s.screen.renderScale < 0.3, `render scale ${s.screen.renderScale} after a tap at the track's left end`);
    assert.ok(s.texts.some((x) => Math.abs(Number(x.text) - percent) <= 1 && x.text !== ''),
      `the slider shows its ${percent} %`);
    await tap(track.page.x + track.page.w * 0.4286, track.page.cy);
    s = await frames(2);
    assert.ok(Math.abs(s.screen.renderScale - 1) < 0.05, `render scale ${s.screen.renderScale} after a tap near 100 %`);
    // The master volume by a tap a quarter along its track; its value shows.
    await tapControl('sound tab', /^SoundTab$/);
    s = await frames(2);
    const volume = s.controls.filter((c) => c.name === 'Track').sort((a, b) => a.page.y - b.page.y)[0];
    await tap(volume.page.x + volume.page.w * 0.25, volume.page.cy);
    s = await frames(2);
    assert.ok(s.texts.some((x) => x.text === '25%'), `the master volume reads 25% (${s.texts.map((x) => x.text).join(', ')})`);
    await tap(volume.page.x + volume.page.w - 1, volume.page.cy);
    await tapControl('back button', /^BackButton$/);
    await tapControl('continue button', /^ContinueButton$/);
    s = await until('play again', (x) => control(x, /^FireButton$/));
    assert.ok(low, 'the quality choice offers Low');
  });

  await t.test('the screen shows a rendered scene', async () => {
    const look = await looksRendered(shotFile);
    assert.ok(look.colours >= 200, `${look.colours} colours in the picture`);
    assert.ok(look.sd >= 20, `brightness varies by ${look.sd.toFixed(1)}`);
  });

  // What the screen shows, roughly: enough colours and contrast to be a drawn scene.
  async function looksRendered(file) {
    const png = await page.screenshot({ path: file });
    return page.evaluate(async (b64) => {
      const img = new Image();
      img.src = `data:image/png;base64,${b64}`;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      const d = g.getImageData(0, 0, c.width, c.height).data;
      const colours = new Set();
      let sum = 0, sum2 = 0, n = 0;
      for (let i = 0; i < d.length; i += 4 * 7) {
        colours.add((d[i] >> 3) << 10 | (d[i + 1] >> 3) << 5 | (d[i + 2] >> 3));
        const l = 0.299 * d[i] + 0.587 * d[i + 1] + 0.114 * d[i + 2];
        sum += l;
        sum2 += l * l;
        ++n;
      }
      const mean = sum / n;
      return { colours: colours.size, sd: Math.sqrt(sum2 / n - mean * mean) };
    }, png.toString('base64'));
  }
  const shot = (name) => shotFile.replace(/\.png$/, `-${name}.png`);

  await t.test('a hidden page pauses the game as the pause menu does', async () => {
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { value: h, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(true);
    const away = await until('the game held', (x) => x.suspended === 1);
    await frames(5);
    assert.equal((await state()).time, away.time, 'no game time passes out of sight');
    await setHidden(false);
    s = await until('the pause panel', (x) => x.suspended === 0 && control(x, /^ContinueButton$/));
    assert.equal(s.timeScale, 0, 'back in sight, the game is paused');
    assert.ok(control(s, /^MainMenuButton$/), 'the pause panel leads to the menu');
    assert.ok(!control(s, /^ExitButton$/), 'and offers no Exit in a page');
    await page.screenshot({ path: shot('paused') });
    await tapControl('continue', /^ContinueButton$/);
    await until('play again', (x) => x.timeScale === 1);
  });

  await t.test('a lost WebGL context comes back with a rendered frame', async () => {
    await page.evaluate(() => {
      window.zombiesLoseContext = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
      window.zombiesLoseContext.loseContext();
    });
    const lost = await until('the game held for the lost context', (x) => x.suspended === 1);
    await frames(5);
    assert.equal((await state()).time, lost.time, 'the game waits for its screen');
    await page.evaluate(() => window.zombiesLoseContext.restoreContext());
    const back = await until('the context restored', (x) => x.suspended === 0);
    await until('game time again', (x) => x.time > back.time + 0.2);
    await frames(3);
    const look = await looksRendered(shot('restored'));
    assert.ok(look.colours >= 200 && look.sd >= 20,
      `a rendered frame after the restore (${look.colours} colours, brightness varies by ${look.sd.toFixed(1)})`);
  });

  await t.test('dying: the offer, an advert card that holds the game, the revival after it', async () => {
    s = await until('the player to die', (x) => x.player && x.player.dead === 1, 300000);
    s = await until('the revival offer', (x) => control(x, /^AdReviveButton$/));
    await page.screenshot({ path: shot('offer') });
    await tapControl('watch the advert', /^AdReviveButton$/);
    s = await until('the rewarded card', (x) => text(x, 'Tag') && x.suspended === 1);
    const tag = text(s, 'Tag');
    const logo = s.images.find((i) => i.name === 'Logo');
    assert.equal(tag.text, 'Advertisement');
    assert.ok(logo && !overlap(tag, logo), `the label ${JSON.stringify(tag)} clears the art ${JSON.stringify(logo)}`);
    await page.screenshot({ path: shot('card') });
    const under = s.time;
    await frames(10);
    s = await state();
    assert.equal(s.time, under, 'no game time passes under the card');
    assert.equal(s.player.dead, 1);
    s = await closeAdvert();
    s = await until('the revival', (x) => x.player && x.player.dead === 0, 180000);
    assert.ok(s.time >= under + 4.5, `revived ${(s.time - under).toFixed(2)} s of game time after the card`);
  });

  await t.test('the pause panel (or the game-over card) leads back to the menu', async () => {
    // Revived at the start, he may have been bitten to death again: then the game-over card's
    // button is the way.
    s = await until('the HUD or the game-over card', (x) => control(x, /^(PauseButton|MainMenuButton)$/));
    if (control(s, /^PauseButton$/)) await tapControl('pause', /^PauseButton$/);
    await until('the way to the menu', (x) => control(x, /^MainMenuButton$/));
    await page.screenshot({ path: shot('leaving') });
    await tapControl('main menu', /^MainMenuButton$/);
    s = await until('the menu', (x) => x.scene === 'Menu' && control(x, /^PlayMenuButton$/));
    assert.ok(!control(s, /^ExitButton$/));
  });

  await t.test('back in the menu, the other map starts', async () => {
    await tapControl('play', /^PlayMenuButton$/);
    await tapControl('hangar card', /^HangarButton$/);
    s = await play();
    assert.equal(s.scene, 'Map_v2');
    await frames(3);
    await page.screenshot({ path: shot('hangar') });
  });

  if (figures) {
    await t.test('figures', async () => {
      // The first round's zombies: wait until some are up and coming.
      await until('the first zombies', (x) => x.zombies >= 3, 180000);
      await page.evaluate(() => Module.zombiesResetFigures());
      const a = await state();
      await until('twenty seconds of play', (x) => x.time >= a.time + 20, 240000);
      const b = await state();
      const fps = (b.figures.frames) / (b.time - a.time);
      const sizes = ['zombies.wasm', 'zombies.data', 'zombies.js'].map((f) => fs.statSync(path.join(site, f)).size);
      const zlib = require('node:zlib');
      const gz = ['zombies.wasm', 'zombies.data', 'zombies.js'].map((f) =>
        zlib.gzipSync(fs.readFileSync(path.join(site, f)), { level: 9 }).length);
      console.log(JSON.stringify({
        cpuMsPerFrame: b.figures.cpuMsMean, cpuMsMax: b.figures.cpuMsMax, framesPerGameSecond: fps,
        cpuMsPerGameSecond: b.figures.cpuMsMean * fps, zombies: b.zombies, round: b.round,
        firstFrameMs: loadMs, bytes: sizes, gzipBytes: gz,
      }));
    });
  }
  checkConsole();
  console.log(`e2e: done in ${((Date.now() - started) / 1000).toFixed(0)} s; screenshot ${shotFile}`);
});

// A fight by touch in the runner's walled yard (open ground, zombies within seconds): the look pad
// turns the view to the nearest zombie, FIRE shoots, and the hit shows and pays.
test('a zombie turned to with the look pad and shot with FIRE: a hit marker and points', async () => {
  await page.close();
  const context = await browser.newContext({ ...devices['Pixel 7 landscape'], deviceScaleFactor: 1, hasTouch: true, isMobile: true });
  page = await context.newPage();
  watch(page);
  cdp = await context.newCDPSession(page);
  const args = ['--scene', 'RunnerArena', '--place', '0,0,-6,180'].map((a) => `arg=${encodeURIComponent(a)}`).join('&');
  await page.goto(`http://127.0.0.1:${server.address().port}/index.html?${args}`);
  let s = await until('the yard', (x) => x.frame >= 3 && x.player && control(x, /^FireButton$/));
  const size = await page.evaluate(() => ({ w: innerWidth, h: innerHeight }));
  // The look pad turns by degrees per pixel that follow the frame time, so the turn is steered:
  // each drag is sized from the error left and the turn the last drag gave.
  let perPx = 0.1;
  const wrap = (d) => ((d + 540) % 360) - 180;
  const aim = (x, z) => {
    const cam = x.camera;
    const d = Math.hypot(z.x - cam.x, z.z - cam.z);
    // The chest: a little below the eye, so a ray that lands is not the head's lucky one.
    return { d, yaw: wrap(Math.atan2(z.x - cam.x, z.z - cam.z) * 180 / Math.PI - cam.yaw),
      pitch: Math.atan2(cam.y - (z.y + 1.25), d) * 180 / Math.PI - cam.pitch };
  };
  const nearest = (x) => x.enemies.map((z) => ({ z, ...aim(x, z) })).sort((a, b) => a.d - b.d)[0];
  s = await state();
  const fire = control(s, /^FireButton$/);
  const reload = control(s, /^ReloadButton$/);
  const pointsBefore = s.player.points;
  let marker = null, shots = 0;
  const end = Date.now() + 150000;
  while (!marker && Date.now() < end) {
    s = await state();
    assert.ok(s.player && !s.player.dead, 'the player died before a shot of his landed');
    const target = nearest(s);
    if (!target || target.d > 12) { await page.waitForTimeout(200); continue; }
    if (Math.abs(target.yaw) > 2 || Math.abs(target.pitch) > 2.5) {
      const dx = Math.max(-120, Math.min(120, target.yaw / perPx));
      const dy = Math.max(-60, Math.min(60, target.pitch / perPx));
      const x0 = size.w * 0.6, y0 = size.h * 0.45;
      await down(1, x0, y0);
      for (let i = 1; i <= 3; ++i) await move(1, x0 + (dx * i) / 3, y0 + (dy * i) / 3);
      await up(1);
      const turned = wrap((await state()).camera.yaw - s.camera.yaw);
      if (Math.abs(dx) > 20 && Math.sign(turned) === Math.sign(dx) && Math.abs(turned) > 0.5)
        perPx = Math.min(1, Math.max(0.01, Math.abs(turned / dx)));
      continue;
    }
    if (s.gun.rounds === 0) {
      await tap(reload.page.cx, reload.page.cy);
      await until('the magazine filled', (x) => x.gun.rounds > 0, 20000);
      continue;
    }
    const before = s.shots;
    await down(4, fire.page.cx, fire.page.cy);
    const after = await until('the shot', (x) => x.shots > before || x.player.dead, 10000);
    await up(4);
    ++shots;
    // A marker lasts a fifth of a second of game time: looked for over the next frames.
    for (let i = 0; i < 6 && !marker; ++i) {
      const x = i ? await frames(1) : after;
      if (x.player.hitMarker !== 'none') marker = x;
    }
  }
  assert.ok(marker, `a hit marker after ${shots} shot(s) at the nearest zombie`);
  await page.screenshot({ path: shotFile.replace(/\.png$/, '-hit.png') });
  assert.ok(['hit', 'head', 'kill'].includes(marker.player.hitMarker));
  s = await until('the hit paid', (x) => x.player.points > pointsBefore, 10000);
  assert.ok(s.player.points >= pointsBefore + 10, `points ${pointsBefore} -> ${s.player.points}`);
  checkConsole();
});

// At the phone's own pixel density (2.625 device pixels per CSS pixel) the page fills the screen's
// device pixels, but the 3D view is drawn at no more than the CSS size.
test('the phone\'s pixel density: the view is drawn at CSS size', async () => {
  await page.close();
  const phone = devices['Pixel 7 landscape'];
  const context = await browser.newContext({ ...phone, hasTouch: true, isMobile: true });
  page = await context.newPage();
  watch(page);
  cdp = await context.newCDPSession(page);
  await page.goto(`http://127.0.0.1:${server.address().port}/index.html`);
  const s = await until('the menu at full density', (x) => x.frame >= 5 && x.scene === 'Menu');
  const css = await page.evaluate(() => ({ w: innerWidth, h: innerHeight, ratio: devicePixelRatio }));
  assert.equal(css.ratio, phone.deviceScaleFactor);
  assert.ok(s.screen.w > css.w * 2, `the drawing buffer has the device's pixels (${s.screen.w}x${s.screen.h})`);
  const viewW = s.screen.w * s.screen.renderScale, viewH = s.screen.h * s.screen.renderScale;
  assert.ok(viewW <= css.w + 1 && viewH <= css.h + 1,
    `the 3D view is ${viewW.toFixed(0)}x${viewH.toFixed(0)}, more than the CSS size ${css.w}x${css.h}`);
  await tapControl('play menu button', /^PlayMenuButton$/);
  await tapControl('map button', /^SkyCityButton$/);
  await frames(3);
  await page.screenshot({ path: path.join(shotDir, 'e2e-phone-levels.png') });
  checkConsole();
});
