#!/usr/bin/env node
// Type checks every npm workspace that holds a tsconfig.json, in parallel, each against its own settings
// (a library's DOM types, the servers' Node types). A new workspace is checked as soon as it has one.
import { spawn } from 'node:child_process';
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { availableParallelism } from 'node:os';
import { dirname, join, relative } from 'node:path';
import { fileURLToPath } from 'node:url';

const top = join(dirname(fileURLToPath(import.meta.url)), '..');
const { workspaces } = JSON.parse(readFileSync(join(top, 'package.json'), 'utf8'));
const tsc = join(top, 'node_modules/typescript/bin/tsc');

// Workspace patterns are plain folders or "folder/*", as in the root package.json.
function expand(pattern) {
  if (!pattern.endsWith('/*')) return [pattern];
  const parent = pattern.slice(0, -2);
  if (!existsSync(join(top, parent))) return [];
  return readdirSync(join(top, parent), { withFileTypes: true })
    .filter((entry) => entry.isDirectory())
    .map((entry) => `${parent}/${entry.name}`);
}

const projects = workspaces
  .flatMap(expand)
  .map((dir) => join(top, dir, 'tsconfig.json'))
  .filter((file) => existsSync(file))
  .sort();

function check(project) {
  return new Promise((resolve) => {
    const child = spawn(process.execPath, [tsc, '--noEmit', '-p', project], { cwd: top });
    let output = '';
    child.stdout.on('data', (chunk) => (output += chunk));
    child.stderr.on('data', (chunk) => (output += chunk));
    child.on('close', (code) => resolve({ project: relative(top, project), code, output }));
  });
}

const queue = [...projects];
const failures = [];
async function worker() {
  for (let project = queue.shift(); project; project = queue.shift()) {
    const result = await check(project);
    process.stdout.write(`${result.code === 0 ? 'ok  ' : 'FAIL'} ${result.project}\n`);
    if (result.code !== 0) failures.push(result);
  }
}
await Promise.all(Array.from({ length: Math.min(availableParallelism(), projects.length) }, worker));
for (const failure of failures) process.stdout.write(`\n--- ${failure.project}\n${failure.output}`);
process.exit(failures.length === 0 ? 0 : 1);
