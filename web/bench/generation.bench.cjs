// SPDX-License-Identifier: GPL-3.0-or-later
// Generation in WebAssembly under node beside the native build, for the same 40 runs as quorvel_bench's
// GenerationRun (20 types x the default limits 36/25 and 9999/9999), each a click's run: monai cleared,
// the seed advanced per run.
//
//   node web/bench/generation.bench.cjs [NATIVE_BUILD=build/default] [CORE=build/wasm/web/quorvel_core.js]

'use strict';
const fs = require('node:fs');
const path = require('node:path');
const { execFileSync } = require('node:child_process');

const root = path.resolve(__dirname, '..', '..');
const native = path.resolve(root, process.argv[2] || 'build/default');
const corePath = path.resolve(root, process.argv[3] || 'build/wasm/web/quorvel_core.js');
const MIN_TIME_MS = 300;

async function main() {
  const core = await require(corePath)({ wasmBinary: fs.readFileSync(corePath.replace(/\.js$/, '.wasm')) });
  const handlers = core.typeTable().map((t) => t.handler);
  // quorvel_bench's order: its type index is the core's type order, not the panel's.
  const order = JSON.parse(execFileSync(path.join(native, 'bench', 'quorvel_bench'),
    ['--benchmark_filter=GenerationRun', '--benchmark_format=json', '--benchmark_min_time=0.3'],
    { encoding: 'utf8', maxBuffer: 1 << 26 }));
  const nativeMs = new Map();
  for (const b of order.benchmarks) nativeMs.set(b.label, b.real_time);

  let totalWasm = 0;
  let totalNative = 0;
  let worst = 0;
  console.log('run                       native ms   wasm ms   ratio');
  for (const limit of [0, 9999]) {
    for (const handler of handlers) {
      const label = `${handler}${limit === 0 ? ' 36/25' : ' 9999/9999'}`;
      const options = { handler, sheetCount: 0, denominatorLimit: limit || 36, wholeLimit: limit || 25 };
      let seed = 1;
      core.run({ ...options, seed: seed++ }); // warm-up
      let runs = 0;
      const start = process.hrtime.bigint();
      let elapsed = 0;
      while (elapsed < MIN_TIME_MS || runs < 3) {
        core.run({ ...options, seed: seed++ });
        runs += 1;
        elapsed = Number(process.hrtime.bigint() - start) / 1e6;
      }
      const wasm = elapsed / runs;
      const nat = nativeMs.get(label);
      totalWasm += wasm;
      totalNative += nat;
      worst = Math.max(worst, wasm / nat);
      console.log(`${label.padEnd(25)} ${nat.toFixed(2).padStart(9)} ${wasm.toFixed(2).padStart(9)} ${(wasm / nat).toFixed(2).padStart(7)}`);
    }
  }
  console.log(`all 40 runs: native ${totalNative.toFixed(1)} ms, wasm ${totalWasm.toFixed(1)} ms, ` +
    `ratio ${(totalWasm / totalNative).toFixed(2)} (worst single run ${worst.toFixed(2)})`);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
