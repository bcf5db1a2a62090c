// The web build as a player on a phone meets it, in the system Chromium (run.sh installs
// playwright-core): the first frame shows the consent popup, a tap on its accept button closes
// it, and the answer is still there after a reload and after the tab is closed.
//
// node browser-test.js DIST CONTENT
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const { after, before, test } = require('node:test');
const { chromium } = require('playwright-core');

const [dist, content] = process.argv.slice(2).map((arg) => path.resolve(arg));
const kReferenceWidth = 1080;
const kAccept = ['Canvas', 'PopupGDPR', 'PanelGDPR', 'ButtonAccept'];
const kPrivacy = ['Canvas', 'PopupGDPR', 'PanelGDPR', 'ButtonPrivacy'];
const kUpdate = ['Canvas', 'UpdatePopup', 'UpdatePanel', 'UpdateButton'];
const kMoved = '/moved-config.json';
const kCors = { 'Access-Control-Allow-Origin': '*' };
const kNewerVersion = '{"UpdateStr": 99}';
// The addresses content/settings.json gives the game; the test answers for both hosts.
const settings = JSON.parse(fs.readFileSync(path.join(content, 'settings.json'), 'utf8'));
const kPhone = { width: 390, height: 844 };
const shots = fs.mkdtempSync(path.join(os.tmpdir(), 'stillframe-browser-test-'));

let server;
let origin;
let context;
const pageErrors = [];
const logLines = [];
// What the game said of a sound it could not read or play, in every page of the run.
const soundFaults = [];
const blocked = new Set();
// How the test answers the game's remote configuration request; null: as if offline.
let configAnswer = null;

// dist/ on loopback, with the types the browser insists on for wasm.
function serve() {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
  server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    // Where the redirect case sends the game's configuration request.
    if (name === kMoved) {
      response.writeHead(200, { 'Content-Type': 'application/json', ...kCors });
      response.end(kNewerVersion);
      return;
    }
    const file = path.join(dist, name.endsWith('/') ? name + 'index.html' : name);
    if (!file.startsWith(dist + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      const type = types[path.extname(file)] || 'application/octet-stream';
      response.writeHead(200, { 'Content-Type': type, 'Cache-Control': 'no-store' }).end(data);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
}

// Where a button of the menu sits and what colour it is, read from the menu's layout:
// positions under a Canvas are reference pixels from the centre, y up; the points given are
// from the centre, y down, as the menu's buttons keep to the middle on a screen of any height.
function menuButton(names) {
  const layout = JSON.parse(fs.readFileSync(path.join(content, 'layouts', 'menu.json'), 'utf8'));
  const find = (objects, wanted) => {
    for (const object of objects || []) {
      if (object.name === wanted[0]) {
        if (wanted.length === 1) return [object];
        const rest = find(object.children, wanted.slice(1));
        if (rest) return [object, ...rest];
      }
      const deeper = find(object.children, wanted);
      if (deeper) return deeper;
    }
    return null;
  };
  const chain = find(layout.objects, names);
  assert.ok(chain, `content/layouts/menu.json has no ${names.join('/')}`);
  let x = 0;
  let y = 0;
  for (const object of chain.slice(1)) {
    assert.ok(!object.scale, `${object.name} is scaled; this test reads positions only`);
    x += (object.position || [0, 0])[0];
    y += (object.position || [0, 0])[1];
  }
  const button = chain[chain.length - 1];
  const image = (button.components || []).find((component) => component.type === 'UiImage');
  assert.ok(image && image.color, `${names.join('/')} has no UiImage colour`);
  const hex = image.color.replace('#', '');
  return {
    // Left of centre, clear of the label in the middle.
    sample: { x: x - button.size[0] * 0.35, y: -y },
    centre: { x, y: -y },
    colour: [0, 2, 4].map((at) => parseInt(hex.slice(at, at + 2), 16)),
  };
}

// The game's reference screen for a canvas of that shape: 1080 wide, as high as the shape asks
// from 1920 (9:16) to 2520 (9:21).
function referenceHeight(box) {
  return Math.min(2520, Math.max(1920, Math.round((kReferenceWidth * box.height) / box.width)));
}

// A reference point from the screen's centre in page pixels: the game fits its reference
// screen inside the canvas, centred.
async function toPage(page, x, y) {
  const box = await page.locator('#canvas').boundingBox();
  const height = referenceHeight(box);
  const scale = Math.min(box.width / kReferenceWidth, box.height / height);
  return {
    x: box.x + box.width / 2 + x * scale,
    y: box.y + box.height / 2 + y * scale,
  };
}

// What the screen shows at one page point, as a player would see it.
async function pixelAt(page, point) {
  const png = await page.screenshot({
    clip: { x: Math.floor(point.x), y: Math.floor(point.y), width: 1, height: 1 },
  });
  return page.evaluate(async (data) => {
    const blob = await (await fetch('data:image/png;base64,' + data)).blob();
    const canvas = new OffscreenCanvas(1, 1);
    const context2d = canvas.getContext('2d');
    context2d.drawImage(await createImageBitmap(blob), 0, 0);
    return Array.from(context2d.getImageData(0, 0, 1, 1).data.slice(0, 3));
  }, png.toString('base64'));
}

const near = (a, b) => a.every((value, i) => Math.abs(value - b[i]) <= 12);

async function waitFor(what, check, timeoutMs = 15000) {
  const deadline = Date.now() + timeoutMs;
  let last;
  while (Date.now() < deadline) {
    last = await check();
    if (last.done) return last;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  assert.fail(`${what} (last seen: ${JSON.stringify(last)})`);
}

async function openGame() {
  const page = await context.newPage();
  page.on('pageerror', (error) => pageErrors.push(error.message));
  page.on('console', (message) => {
    logLines.push(message.text());
    if (/sound/i.test(message.text()) && /cannot|not fetched|no sound named/i.test(message.text())) {
      soundFaults.push(message.text());
    }
  });
  await page.goto(origin + '/');
  await firstFrame(page);
  return page;
}

const firstFrame = (page) =>
  page.waitForFunction(() => window.Module && Module.firstFrameMs, null, { timeout: 30000 });

async function waitForColour(page, button, what) {
  const point = await toPage(page, button.sample.x, button.sample.y);
  return waitFor(what, async () => {
    const seen = await pixelAt(page, point);
    return { done: near(seen, button.colour), seen, wanted: button.colour };
  });
}

async function tapOn(page, button) {
  const point = await toPage(page, button.centre.x, button.centre.y);
  await page.touchscreen.tap(point.x, point.y);
}

before(async () => {
  await serve();
  origin = `http://127.0.0.1:${server.address().port}`;
  context = await chromium.launchPersistentContext(fs.mkdtempSync(path.join(shots, 'profile-')), {
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    // Chromium's sandbox cannot start as root.
    chromiumSandbox: process.getuid() !== 0,
    args: [
      '--enable-unsafe-swiftshader',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      // A request that escapes the routes below finds no host, not even a name server.
      '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1',
    ],
    viewport: kPhone,
    deviceScaleFactor: 2,
    isMobile: true,
    hasTouch: true,
  });
  // Nothing leaves the machine: the page's own server, and the test's answers for the
  // game's hosts.
  const configUrl = new URL(settings.remoteConfigUrl);
  const privacyHost = new URL(settings.privacySite).host;
  await context.route('**/*', (route) => {
    const url = new URL(route.request().url());
    if (url.origin === origin) return route.continue();
    if (url.host === privacyHost) {
      return route.fulfill({ contentType: 'text/html', body: '<p>privacy policy</p>' });
    }
    if (url.host === configUrl.host && configAnswer) return configAnswer(route, url);
    blocked.add(url.host);
    return route.abort();
  });
});

after(async () => {
  if (context) await context.close();
  if (server) server.close();
  if (blocked.size) console.log(`  kept off the network: ${[...blocked].join(', ')}`);
  console.log(`  screenshots in ${shots}`);
  assert.deepEqual(pageErrors, [], 'the page threw');
  assert.deepEqual(soundFaults, [], 'a sound could not be read or played');
});

const storedPrivacy = (page) =>
  page.evaluate(() =>
    Module.ccall('StillframeStoreInt', 'number', ['string', 'number'], ['Privacy', -1])
  );

// The tests share one browser profile and run in order: the first meets a new player.
let page;

test('the first frame asks for consent, and the privacy link opens a tab apart', async () => {
  page = await openGame();
  console.log(`  first frame ${await page.evaluate(() => Module.firstFrameMs)} ms after load`);
  await waitForColour(page, menuButton(kAccept), 'the consent popup shows its accept button');
  await page.screenshot({ path: path.join(shots, '1-consent.png') });
  assert.equal(await storedPrivacy(page), -1, 'a fresh profile holds no consent');

  const opened = context.waitForEvent('page');
  await tapOn(page, menuButton(kPrivacy));
  const policy = await opened;
  await policy.waitForLoadState();
  assert.match(policy.url(), new RegExp('^' + settings.privacySite));
  assert.equal(await policy.evaluate(() => window.opener), null, 'the new tab can reach the game');
  await policy.close();
});

test("the levels' pictures and the sounds are fetched after the first frame, each once", async () => {
  const later = ['pictures', 'sounds'].flatMap((folder) =>
    fs
      .readdirSync(path.join(content, folder), { recursive: true })
      .filter((name) => /\.(png|wav)$/.test(name))
      .map((name) => path.join(folder, name))
  );
  assert.ok(later.some((name) => name.endsWith('.wav')), 'the content has no sounds');
  await waitFor('every picture and sound is fetched', async () => {
    const state = await page.evaluate(() => ({
      pending: Module.stillframeLaterFiles.pending(),
      failed: Module.stillframeLaterFiles.failed,
    }));
    assert.deepEqual(state.failed, [], 'files not fetched');
    return { done: state.pending === 0, ...state };
  });
  const requests = await page.evaluate(() => ({
    firstFrameMs: Module.firstFrameMs,
    later: performance
      .getEntriesByType('resource')
      .filter((entry) => /\/content\/(pictures|sounds)\//.test(entry.name))
      .map((entry) => ({ name: new URL(entry.name).pathname, startTime: entry.startTime })),
  }));
  assert.equal(requests.later.length, later.length, 'a file fetched twice or never');
  for (const request of requests.later) {
    // firstFrameMs is rounded to the millisecond.
    assert.ok(request.startTime >= requests.firstFrameMs - 1, `${request.name} came first`);
  }
  const laterBytes = later.reduce((sum, name) => sum + fs.statSync(path.join(content, name)).size, 0);
  assert.ok(
    fs.statSync(path.join(dist, 'game.data')).size < laterBytes,
    'pictures or sounds preloaded'
  );
});

test('accepting is kept across a reload and a closed tab', async () => {
  const accept = menuButton(kAccept);
  const sample = await toPage(page, accept.sample.x, accept.sample.y);
  await tapOn(page, accept);
  await waitFor('the tap is stored and copied to IndexedDB', async () => {
    const state = await page.evaluate(() => ({
      saves: Module.stillframeStore.saves,
      busy: Module.stillframeStore.busy(),
    }));
    const privacy = await storedPrivacy(page);
    return { done: privacy === 1 && state.saves > 0 && !state.busy, privacy, ...state };
  });
  await waitFor('the popup closes', async () => {
    const seen = await pixelAt(page, sample);
    return { done: !near(seen, accept.colour), seen };
  });

  const stillClosed = async (name) => {
    assert.equal(await storedPrivacy(page), 1, `${name}: the consent was read back`);
    // Longer than the popup's opening animation, had it opened.
    await page.waitForTimeout(1500);
    await page.screenshot({ path: path.join(shots, `${name}.png`) });
    const seen = await pixelAt(page, sample);
    assert.ok(!near(seen, accept.colour), `${name}: the popup is shown again (${seen})`);
  };
  await page.reload();
  await firstFrame(page);
  await stillClosed('2-reloaded');

  await page.close();
  page = await openGame();
  await stillClosed('3-new-tab');
});

test('a tap plays its sound, read from the file fetched after the first frame', async () => {
  const settingsButton = menuButton(['Canvas', 'SettingsButton']);
  await tapOn(page, settingsButton);
  await waitFor('the sound is read and played', async () => {
    const state = await page.evaluate(() => ({
      pending: Module.stillframeLaterFiles.pending(),
      audio: !!(Module.SDL2 && Module.SDL2.audioContext),
    }));
    return { done: state.audio && soundFaults.length === 0, ...state, soundFaults };
  });
  // The popup's opening, and time for a fault in reading the sound to reach the log.
  await page.waitForTimeout(800);
  await page.screenshot({ path: path.join(shots, '3-sound-played.png') });
  assert.deepEqual(soundFaults, [], 'the sound could not be read or played');
});

test('remote configuration takes a good answer and refuses bad ones as the native build does', async () => {
  const json = (route, body) =>
    route.fulfill({ status: 200, headers: kCors, contentType: 'application/json', body });
  const cases = [
    { name: 'a newer version', answer: (route) => json(route, kNewerVersion), popup: true },
    {
      name: 'a server error',
      answer: (route) => route.fulfill({ status: 500, headers: kCors, body: 'no' }),
      log: 'the server answered with status 500',
    },
    {
      name: 'a redirect',
      // To the page's own server: the browser's second request is not routed.
      answer: (route) =>
        route.fulfill({ status: 302, headers: { ...kCors, Location: origin + kMoved } }),
      log: 'the server redirected the request',
    },
    {
      name: 'an answer past 64 KiB',
      answer: (route) => json(route, `{"UpdateStr": 99, "pad": "${'x'.repeat(70 * 1024)}"}`),
      log: 'the answer is larger than 65536 bytes',
    },
    // Held until the page goes: the game gives up on its own at 10 s.
    { name: 'no answer', answer: () => {}, log: 'no answer within 10000 ms', timeoutMs: 20000 },
  ];
  const update = menuButton(kUpdate);
  for (const each of cases) {
    configAnswer = each.answer;
    logLines.length = 0;
    await page.reload();
    await firstFrame(page);
    if (each.popup) {
      await waitForColour(page, update, `${each.name}: the update popup shows`);
      await page.screenshot({ path: path.join(shots, '4-update.png') });
      continue;
    }
    const line = `Remote configuration not fetched (${each.log})`;
    await waitFor(
      `${each.name}: the log says "${line}"`,
      async () => ({ done: logLines.some((text) => text.startsWith(line)), logLines }),
      each.timeoutMs
    );
    const point = await toPage(page, update.sample.x, update.sample.y);
    assert.ok(!near(await pixelAt(page, point), update.colour), `${each.name}: popup shown`);
  }
});

test('the game fills a phone held upright, and held sideways stands in the middle asking to be turned', async () => {
  const turnLine = page.locator('#turn');
  const fills = async (what) => {
    const box = await page.locator('#canvas').boundingBox();
    assert.deepEqual(
      [box.x, box.y, box.width, box.height].map(Math.round),
      [0, 0, kPhone.width, kPhone.height],
      `${what}: the canvas covers the phone`
    );
    // Drawn to the very edges: no bar above or below.
    for (const y of [1, kPhone.height - 1]) {
      const seen = await pixelAt(page, { x: kPhone.width / 2, y });
      assert.ok(seen.some((value) => value > 12), `${what}: black at y ${y} (${seen})`);
    }
    assert.equal(await turnLine.isVisible(), false, `${what}: the turning line shows`);
  };
  await fills('upright');

  await page.setViewportSize({ width: kPhone.height, height: kPhone.width });
  await waitFor('the game turns 9:16 in the middle', async () => {
    const box = await page.locator('#canvas').boundingBox();
    const width = (kPhone.width * 9) / 16;
    const middle = Math.abs(box.x + box.width / 2 - kPhone.height / 2) < 1;
    return { done: Math.abs(box.width - width) < 1 && box.height === kPhone.width && middle, box };
  });
  assert.ok(await turnLine.isVisible(), 'no line asks to turn the phone');
  const line = await turnLine.boundingBox();
  const canvas = await page.locator('#canvas').boundingBox();
  assert.ok(line.x + line.width <= canvas.x + 1, 'the turning line lies over the game');
  assert.match(await turnLine.innerText(), /Turn your phone/);
  await page.screenshot({ path: path.join(shots, '5-sideways.png') });

  await page.setViewportSize(kPhone);
  await page.waitForTimeout(500);
  await fills('upright again');
});

test('a notch and a home bar keep the game clear of them', async () => {
  const cdp = await context.newCDPSession(page);
  const insets = { top: 47, bottom: 34 };
  await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets });
  try {
    await waitFor('the canvas keeps to the safe area', async () => {
      const box = await page.locator('#canvas').boundingBox();
      const wanted = [0, insets.top, kPhone.width, kPhone.height - insets.top - insets.bottom];
      const seen = [box.x, box.y, box.width, box.height].map(Math.round);
      return { done: seen.every((value, i) => value === wanted[i]), seen, wanted };
    });
    // The game lays itself out in the smaller area: its buttons are where the layout puts them
    // there, and nothing of it shows under the notch.
    await waitForColour(page, menuButton(['Canvas', 'ShopButton']), 'the shop button is drawn');
    const seen = await pixelAt(page, { x: kPhone.width / 2, y: insets.top / 2 });
    assert.deepEqual(seen, [0, 0, 0], 'the game draws under the notch');
    await page.screenshot({ path: path.join(shots, '6-notch.png') });
  } finally {
    await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: {} });
    await cdp.detach();
  }
});

test("the browser's reduced motion and more contrast are followed while nothing is stored", async () => {
  const wishing = await context.newPage();
  wishing.on('pageerror', (error) => pageErrors.push(error.message));
  await wishing.emulateMedia({ reducedMotion: 'reduce', contrast: 'more' });
  await wishing.goto(origin + '/');
  await firstFrame(wishing);
  const followed = await wishing.evaluate(() =>
    Module.ccall('StillframeAccessibility', 'number', [], [])
  );
  assert.equal(followed, 3, 'reduced motion (1) and high contrast (2)');
  await wishing.screenshot({ path: path.join(shots, '7-high-contrast.png') });
  await wishing.close();
});
