// Page load to the first drawn frame in headless Chromium, on a phone-sized touch viewport, in a
// fresh profile as a first visit is; with the stages of the start the game marks on the page's
// timeline (app/WebLoop.h), and when the browser had game.wasm and game.data in hand. One JSON
// line per run: {"first": ms, "stages": {"main": ms, ...}}.
//
// node first-frame.js DIST RUNS
'use strict';

const path = require('node:path');
const { serve, openPhone } = require('./phone-page');

const [dist, runs] = [path.resolve(process.argv[2]), Number(process.argv[3] || 1)];

async function oneRun(origin) {
  const { context, close } = await openPhone('first-frame');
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
    await close();
  }
}

(async () => {
  const server = await serve(dist);
  const origin = `http://127.0.0.1:${server.address().port}`;
  for (let run = 0; run < runs; ++run) console.log(JSON.stringify(await oneRun(origin)));
  server.close();
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
