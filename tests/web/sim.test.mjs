// kestrune-sim built for node plays the very matches the native one plays: the same summary and
// the same trace of every event, seed for seed.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = resolve(fileURLToPath(new URL('.', import.meta.url)), '../..');
const nativeSim = join(resolve(process.env.KESTRUNE_NATIVE_BUILD ?? join(root, 'build/release')), 'app/kestrune-sim/kestrune-sim');
const webSim = join(resolve(process.env.KESTRUNE_WEB_BUILD ?? join(root, 'build/web')), 'app/kestrune-sim/kestrune-sim.js');

const runs = [
  ['--seed', '1', '--matches', '3'],
  ['--seed', '42', '--matches', '2', '--players', '2', '--mode', 'battle'],
  ['--seed', '7', '--matches', '2', '--type', 'local', '--players', '3'],
  ['--seed', '9', '--matches', '2', '--bots', 'hard', '--seat-one', 'normal'],
];

for (const args of runs) {
  test(`kestrune-sim ${args.join(' ')}`, () => {
    const work = mkdtempSync(join(tmpdir(), 'kestrune-sim-'));
    try {
      const nativeOut = execFileSync(nativeSim, [...args, '--trace', join(work, 'native.jsonl')], { encoding: 'utf8' });
      // Node's own fetch confuses this emscripten's loader; the simulator needs none.
      const webOut = execFileSync(process.execPath, ['--no-experimental-fetch', webSim, ...args, '--trace', join(work, 'web.jsonl')],
                                  { encoding: 'utf8' });
      assert.equal(webOut, nativeOut);
      assert.equal(readFileSync(join(work, 'web.jsonl'), 'utf8'), readFileSync(join(work, 'native.jsonl'), 'utf8'));
    } finally {
      rmSync(work, { recursive: true, force: true });
    }
  });
}
