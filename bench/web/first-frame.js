// Page load to the first drawn frame in headless Chromium, on a phone-sized touch viewport, in a
// fresh profile as a first visit is; with the stages of the start the game marks on the page's
// timeline (app/WebLoop.h), and when the browser had game.wasm and game.data in hand. One JSON
// line per run: {"first": ms, "stages": {"main": ms, ...}}.
//
// node first-frame.js DIST RUNS
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const { chromium } = require('playwright-core');

const [dist, runs] = [path.resolve(process.argv[2]), Number(process.argv[3] || 1)];
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };

function serve() {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(dist, name.endsWith('/') ? name + 'index.html' : name);
    if (!file.startsWith(dist + path.sep)) return response.writeHead(403).end();
    fs.readFile(file, (error, data) => {
      if (error) return response.writeHead(404).end();
      const type = types[path.extname(file)] || 'application/octet-stream';
      response.writeHead(200, { 'Content-Type': type }).end(data);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

async function oneRun(origin) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'stillframe-first-frame-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    chromiumSandbox: process.getuid() !== 0,
    args: ['--enable-unsafe-swiftshader', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync',
      // The game's remote configuration host finds nothing, as offline.
      '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1'],
    viewport: { width: 390, height: 844 },
    deviceScaleFactor: 2,
    isMobile: true,
    hasTouch: true,
  });
  try {
    const page = context.pages()[0] || (await context.newPage());
    await page.goto(origin + '/');
    await page.waitForFunction(() => window.Module && Module.firstFrameMs, null, { timeout: 60000 });
    return await page.evaluate(() => {
      const stages = {};
      for (const entry of performance.getEntriesByType('resource')) {
        const name = entry.name.split('/').pop();
        if (/\.(wasm|data)$/.test(name)) stages[name + ' in'] = Math.round(entry.responseEnd);
      }
      for (const mark of performance.getEntriesByType('mark')) {
        if (mark.name.startsWith('stillframe:')) {
          stages[mark.name.slice('stillframe:'.length)] = Math.round(mark.startTime);
        }
      }
      return { first: Module.firstFrameMs, stages };
    });
  } finally {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

(async () => {
  const server = await serve();
  const origin = `http://127.0.0.1:${server.address().port}`;
  for (let run = 0; run < runs; ++run) console.log(JSON.stringify(await oneRun(origin)));
  server.close();
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
