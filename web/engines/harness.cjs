// SPDX-License-Identifier: GPL-3.0-or-later
// What the engine checks start around a browser: the site's server, an X display, a driver. Every process
// started here is stopped when its owner is done, and killed if the test process ends any other way, so a
// failed or interrupted run leaves no server, display or browser behind.
'use strict';
const { spawn } = require('node:child_process');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');

const root = path.resolve(__dirname, '..', '..');
const running = new Set();

// Ended, or never started (a command that is not installed has no pid).
const gone = (child) => child.pid === undefined || child.exitCode !== null || child.signalCode !== null;

function killGroup(child, signal) {
  try {
    process.kill(-child.pid, signal); // the whole group: a driver's browser goes with it
  } catch {
    // already gone
  }
}

process.on('exit', () => {
  for (const child of running) killGroup(child, 'SIGKILL');
});
for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP']) {
  process.on(signal, () => process.exit(128 + os.constants.signals[signal]));
}

// A process in a group of its own. Its last few kB of output are kept to explain a failure to start.
function startProcess(command, args, { env = process.env, stdio = ['ignore', 'pipe', 'pipe'] } = {}) {
  const child = spawn(command, args, { env, stdio, detached: true });
  let output = '';
  const keep = (chunk) => {
    output = (output + chunk).slice(-4096);
  };
  child.stdout?.on('data', keep);
  child.stderr?.on('data', keep);
  running.add(child);
  const exited = new Promise((resolve) => {
    child.on('exit', resolve);
    child.on('error', (error) => {
      keep(String(error));
      resolve(null);
    });
  });
  exited.then(() => running.delete(child));
  return {
    child,
    exited,
    hasExited: () => gone(child),
    output: () => output,
    async stop() {
      if (!running.has(child)) return;
      killGroup(child, 'SIGTERM');
      const timer = setTimeout(() => killGroup(child, 'SIGKILL'), 3000);
      await exited;
      clearTimeout(timer);
      killGroup(child, 'SIGKILL'); // anything of the group that outlived its leader
    },
  };
}

// Polls probe until it gives a truthy value, and returns that value.
async function until(probe, what, timeout = 20000) {
  const end = Date.now() + timeout;
  let last;
  for (;;) {
    try {
      last = await probe();
      if (last) return last;
    } catch (error) {
      last = error;
    }
    if (Date.now() > end) throw new Error(`timed out waiting for ${what} (last: ${last})`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.unref();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// The built site served as a teacher's machine serves it, on QUORVEL_WEB_PORT or a free port. stop() takes
// the network away from the page; start() brings it back at the same address.
async function startSite() {
  const site = path.resolve(root, process.env.QUORVEL_SITE || 'build/web/site');
  const port = Number(process.env.QUORVEL_WEB_PORT) || (await freePort());
  let server = null;
  const handle = {
    url: `http://127.0.0.1:${port}/`,
    async start() {
      server = startProcess(process.execPath, [path.join(root, 'web/serve.cjs'), site, String(port)]);
      await until(() => server.output().includes('Quorvel: http') || server.hasExited(),
        `the site's server on port ${port}`);
      if (server.hasExited()) throw new Error(`the site's server did not start: ${server.output()}`);
    },
    async stop() {
      await server?.stop();
      server = null;
    },
  };
  await handle.start();
  return handle;
}

// An X display for a browser that needs one: QUORVEL_DISPLAY (e.g. ":71") or the first free one. Xvfb
// writes the display's number to fd 3 once it takes connections.
async function startXvfb() {
  const fixed = process.env.QUORVEL_DISPLAY ? [process.env.QUORVEL_DISPLAY] : [];
  const xvfb = startProcess('Xvfb', [...fixed, '-displayfd', '3', '-screen', '0', '1366x900x24', '-nolisten', 'tcp'],
    { stdio: ['ignore', 'pipe', 'pipe', 'pipe'] });
  let written = '';
  xvfb.child.stdio[3].on('data', (chunk) => {
    written += chunk;
  });
  await until(() => written.includes('\n') || xvfb.hasExited(), 'Xvfb to take connections');
  if (!written.includes('\n')) throw new Error(`Xvfb did not start: ${xvfb.output()}`);
  return { display: `:${written.trim()}`, stop: () => xvfb.stop() };
}

module.exports = { startProcess, until, freePort, startSite, startXvfb };
