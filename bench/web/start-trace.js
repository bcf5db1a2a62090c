// What the page's main thread does in each stage of the start (the stages the game marks on the
// page's timeline, app/WebLoop.h), from Chromium's trace: the stage's length, and how much of it
// went to compiling the game's WebAssembly functions (V8 compiles each one on the main thread
// the first time it is called), to running the page's scripts and wasm, to collecting garbage,
// and to nothing (waiting on the network, IndexedDB or the GPU process). Medians over RUNS runs
// in the same headless Chromium and phone viewport as first-frame.js.
//
// node start-trace.js DIST [RUNS]
'use strict';

const path = require('node:path');
const { serve, openPhone } = require('./phone-page');

const dist = path.resolve(process.argv[2]);
const runs = Number(process.argv[3] || 5);

async function trace(origin) {
  const { context, close } = await openPhone('start-trace');
  try {
    const page = context.pages()[0] || (await context.newPage());
    const cdp = await context.newCDPSession(page);
    const events = [];
    cdp.on('Tracing.dataCollected', (event) => events.push(...event.value));
    const complete = new Promise((resolve) => cdp.once('Tracing.tracingComplete', resolve));
    await cdp.send('Tracing.start', { traceConfig: { includedCategories: ['toplevel', 'v8',
      'disabled-by-default-v8.compile',
      'v8.wasm', 'devtools.timeline', 'blink.user_timing', 'loading'] } });
    await page.goto(origin + '/');
    await page.waitForFunction(() => window.Module && Module.firstFrameMs, null,
      { timeout: 60000 });
    await cdp.send('Tracing.end');
    await complete;
    return events;
  } finally {
    await close();
  }
}

// One run's stages: [name, start, end] in ms after navigation, and per stage the main thread's
// time by kind.
function stagesOf(events) {
  const navigation = events.find((event) => event.name === 'navigationStart');
  const marks = events.filter((event) => event.name.startsWith('stillframe:'))
    .sort((a, b) => a.ts - b.ts);
  const origin = navigation.ts;
  const thread = { pid: marks[0].pid, tid: marks[0].tid };
  const stages = [];
  let start = origin;
  for (const mark of marks) {
    stages.push({ name: mark.name.slice('stillframe:'.length), start, end: mark.ts });
    start = mark.ts;
  }
  const onMain = events.filter((event) => event.ph === 'X' && event.pid === thread.pid &&
    event.tid === thread.tid);
  // Time of the events of a kind within [from, to), nested ones of the same kind counted once.
  const busy = (test, from, to) => {
    let total = 0;
    let coveredTo = from;
    for (const event of onMain.filter(test).sort((a, b) => a.ts - b.ts)) {
      const begin = Math.max(event.ts, coveredTo);
      const end = Math.min(event.ts + (event.dur || 0), to);
      if (end > begin) total += end - begin;
      coveredTo = Math.max(coveredTo, end);
    }
    return total / 1000;
  };
  const kinds = {
    'wasm compile': (event) => event.name === 'wasm.CompileLazy',
    gc: (event) => /^(V8\.GC|MinorGC|MajorGC)/.test(event.name),
    'js parse': (event) => /^V8\.(ParseProgram|ParseFunction|CompileIgnition|CompileLazy)/
      .test(event.name),
    busy: (event) => event.name === 'RunTask' || event.name === 'ThreadControllerImpl::RunTask',
  };
  return stages.map((stage) => {
    const row = { name: stage.name, at: (stage.end - origin) / 1000,
      length: (stage.end - stage.start) / 1000 };
    for (const [kind, test] of Object.entries(kinds)) {
      row[kind] = busy(test, stage.start, stage.end);
    }
    row.idle = row.length - row.busy;
    return row;
  });
}

(async () => {
  const server = await serve(dist);
  const origin = `http://127.0.0.1:${server.address().port}`;
  const all = [];
  for (let run = 0; run < runs; ++run) all.push(stagesOf(await trace(origin)));
  server.close();
  const median = (values) => {
    const sorted = values.slice().sort((a, b) => a - b), middle = sorted.length >> 1;
    return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
  };
  const columns = ['at', 'length', 'wasm compile', 'js parse', 'gc', 'idle'];
  console.log('stage (median ms)'.padEnd(18) + columns.map((c) => c.padStart(13)).join(''));
  for (const [index, stage] of all[0].entries()) {
    const values = columns.map((column) => median(all.map((run) =>
      run[index] && run[index].name === stage.name ? run[index][column] : NaN)
      .filter((value) => !Number.isNaN(value))));
    console.log(stage.name.padEnd(18) + values.map((v) => v.toFixed(1).padStart(13)).join(''));
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
