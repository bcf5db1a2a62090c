// Page load to the first frame on the screen in headless Chromium, on a phone-sized touch
// viewport, in a fresh profile as a first visit is; with the stages of the start the game marks
// on the page's timeline (app/WebLoop.h), when the first frame was drawn, and when the browser
// had game.wasm and game.data in hand. One JSON line per run:
// {"first": ms, "drawn": ms, "stages": {"main": ms, ...}}.
//
// node first-frame.js DIST RUNS
'use strict';

const path = require('node:path');
const { serve, openPhone } = require('./phone-page');

const [dist, runs] = [path.resolve(process.argv[2]), Number(process.argv[3] || 1)];

// In the page, before its own scripts. A page notes Module.firstFrameMs when it has drawn its
// first frame into the canvas, outside the browser's animation frames (the game and the floor
// both draw it in main()). The browser puts it on the screen when it commits the animation frame
// that comes next, after every callback of that frame has run, the game's next frame included;
// and it begins the animation frame after that only once the commit is done. The start of that
// one is taken as the moment the first frame is on the screen.
function watchFirstFrameShown() {
  let drawnBefore = false;
  const watch = () => {
    if (drawnBefore) {
      window.firstFrameShownMs = Math.round(performance.now());
      return;
    }
    // Called before the page's own callbacks of the same frame, since it asked first.
    drawnBefore = Boolean(window.Module && Module.firstFrameMs);
    requestAnimationFrame(watch);
  };
  requestAnimationFrame(watch);
}

async function oneRun(origin) {
  const { context, close } = await openPhone('first-frame');
  try {
    const page = context.pages()[0] || (await context.newPage());
    await page.addInitScript(watchFirstFrameShown);
    await page.goto(origin + '/');
    await page.waitForFunction(() => window.firstFrameShownMs, null, { timeout: 60000 });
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
      return { first: window.firstFrameShownMs, drawn: Module.firstFrameMs, stages };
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
