// Where the page's main thread spends its time from page load to the first frame: V8's sampling
// profiler over that span (the same headless Chromium and phone viewport as first-frame.js),
// self time per function summed over RUNS runs, the largest first. A build linked with
// --profiling-funcs names the game's own functions; otherwise they show as wasm-function[N].
//
// node start-profile.js DIST [RUNS] [TOP]
'use strict';

const path = require('node:path');
const { serve, openPhone } = require('./phone-page');

const dist = path.resolve(process.argv[2]);
const runs = Number(process.argv[3] || 3);
const top = Number(process.argv[4] || 40);

async function oneRun(origin, selfTime, totalTime, firstSeen, runNumber) {
  const { context, close } = await openPhone('start-profile');
  try {
    const page = context.pages()[0] || (await context.newPage());
    const cdp = await context.newCDPSession(page);
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', { interval: 100 });
    const finished = new Promise((resolve) => cdp.once('Profiler.consoleProfileFinished',
      (event) => resolve(event.profile)));
    // The page itself starts the profile as it opens and ends it in the first-frame hook, so
    // the span is exactly page load to first frame.
    await page.addInitScript(() => {
      console.profile('start');
      let module;
      Object.defineProperty(window, 'Module', {
        configurable: true,
        get: () => module,
        set: (value) => {
          module = value;
          if (!value || value.profiled) return;
          value.profiled = true;
          const shown = value.onFirstFrame;
          value.onFirstFrame = function () {
            console.profileEnd('start');
            if (shown) return shown.apply(this, arguments);
          };
        },
      });
    });
    await page.goto(origin + '/');
    const samples = await finished;
    const byId = new Map(samples.nodes.map((node) => [node.id, node]));
    const parent = new Map();
    for (const node of samples.nodes) {
      for (const child of node.children || []) parent.set(child, node.id);
    }
    const nameOf = (node) => {
      const frame = node.callFrame;
      const where = frame.url ? path.basename(frame.url) : '';
      return (frame.functionName || '(anonymous)') + (where ? ' ' + where : '');
    };
    let at = samples.startTime;
    for (let i = 0; i < samples.samples.length; ++i) {
      const micros = samples.timeDeltas[i] || 0;
      at += micros;
      const name = nameOf(byId.get(samples.samples[i]));
      selfTime.set(name, (selfTime.get(name) || 0) + micros);
      // Each function once per sample however deep it recurses.
      const seen = new Set();
      for (let id = samples.samples[i]; id !== undefined; id = parent.get(id)) {
        const on = nameOf(byId.get(id));
        if (seen.has(on)) continue;
        seen.add(on);
        totalTime.set(on, (totalTime.get(on) || 0) + micros);
        if (!firstSeen.has(on)) firstSeen.set(on, []);
        const seenAt = firstSeen.get(on);
        if (seenAt.length < runNumber + 1) seenAt.push((at - samples.startTime) / 1000);
      }
    }
    return await page.evaluate(() => Module.firstFrameMs);
  } finally {
    await close();
  }
}

(async () => {
  const server = await serve(dist);
  const origin = `http://127.0.0.1:${server.address().port}`;
  const selfTime = new Map();
  const totalTime = new Map();
  // When each function first ran in each run, in ms after the profile started.
  const firstSeen = new Map();
  const firsts = [];
  for (let run = 0; run < runs; ++run) {
    firsts.push(await oneRun(origin, selfTime, totalTime, firstSeen, run));
  }
  const median = (values) => {
    const sorted = values.slice().sort((a, b) => a - b);
    return sorted[sorted.length >> 1];
  };
  server.close();
  console.log(`first frame ms: ${firsts.join(' ')}`);
  // Sums by kind: the game's code, the page's scripts, and the browser's own work.
  const kinds = new Map();
  for (const [name, micros] of selfTime) {
    const kind = / \S+\.wasm$/.test(name) ? 'wasm' : / \S+\.js$/.test(name) ? 'script'
      : name.startsWith('(') ? name : 'browser';
    kinds.set(kind, (kinds.get(kind) || 0) + micros);
  }
  console.log('ms a run by kind: ' + [...kinds].sort((a, b) => b[1] - a[1])
    .map(([kind, micros]) => kind + ' ' + (micros / 1000 / runs).toFixed(1)).join(', '));
  for (const [title, times] of [['self', selfTime], ['with callees', totalTime]]) {
    console.log(`ms a run ${title}, largest first:`);
    const rows = [...times].sort((a, b) => b[1] - a[1]).slice(0, top);
    for (const [name, micros] of rows) {
      console.log((micros / 1000 / runs).toFixed(1).padStart(8) + '  ' +
        ('from ' + median(firstSeen.get(name)).toFixed(0)).padStart(8) + '  ' + name);
    }
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
