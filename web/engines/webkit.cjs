// SPDX-License-Identifier: GPL-3.0-or-later
// WebKit as an iPad runs it: Debian's WebKitWebDriver starts its MiniBrowser on an X display of our own,
// driven over plain W3C WebDriver. Elements are found by the role and accessible name WebKit itself
// computes. The driver has no way to run a script before the page's own, so the test's script is run
// right after each load, before anything is clicked; and its screenshot command hangs here
// (`import -display … -window root` shows the display instead).
'use strict';
const { startProcess, startXvfb, freePort, until } = require('./harness.cjs');

const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';
const KEYS = { Tab: '\uE004', Backspace: '\uE003', SelectAll: '\uE009a' }; // SelectAll: Ctrl+A

// The elements that may have a role; WebKit's own computed role decides. It names a pop-up <select> a
// button, where the ARIA mapping (and so Playwright) says combobox.
const CANDIDATES = {
  button: { css: 'button, [role="button"]', roles: ['button'] },
  checkbox: { css: 'input[type="checkbox"], [role="checkbox"]', roles: ['checkbox'] },
  textbox: { css: 'input:not([type]), input[type="text"], textarea, [role="textbox"]', roles: ['textbox'] },
  combobox: { css: 'select, [role="combobox"]', roles: ['combobox', 'button'] },
};

async function launchWebKit({ baseURL, initScript }) {
  const xvfb = await startXvfb();
  let driver = null;
  let session = null;
  const call = async (method, path, body) => {
    const response = await fetch(`${driver.url}${path}`, {
      method,
      headers: { 'Content-Type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
      signal: AbortSignal.timeout(60000),
    });
    const { value } = await response.json();
    if (!response.ok) throw new Error(`WebDriver ${method} ${path}: ${value.error}: ${value.message}`);
    return value;
  };
  const inSession = (method, path, body) => call(method, `/session/${session}${path}`, body);

  try {
    const port = await freePort();
    driver = startProcess(process.env.QUORVEL_WEBKIT_DRIVER || 'WebKitWebDriver', [`--port=${port}`],
      { env: { ...process.env, DISPLAY: xvfb.display } });
    driver.url = `http://127.0.0.1:${port}`;
    await until(() => driver.hasExited() || fetch(`${driver.url}/status`).then((r) => r.ok, () => false),
      'WebKitWebDriver to listen');
    if (driver.hasExited()) {
      await driver.exited;
      throw new Error('WebKitWebDriver did not start');
    }
    const created = await call('POST', '/session', {
      capabilities: {
        alwaysMatch: { browserName: 'MiniBrowser', 'webkitgtk:browserOptions': { args: ['--automation'] } },
      },
    });
    session = created.sessionId;
    await inSession('POST', '/window/rect', { width: 1366, height: 900 });
    const version = created.capabilities.browserVersion;

    const execute = (script, args = []) => inSession('POST', '/execute/sync', { script, args });
    const afterLoad = () => execute(initScript);
    const find = async (css, from) =>
      (await inSession('POST', from ? `/element/${from}/elements` : '/elements', { using: 'css selector', value: css }))
        .map((e) => e[ELEMENT]);
    const matching = async (role, name) => {
      const { css, roles } = CANDIDATES[role];
      const found = [];
      for (const id of await find(css)) {
        const label = await inSession('GET', `/element/${id}/computedlabel`);
        const matches = name instanceof RegExp ? name.test(label) : label === name;
        if (matches && roles.includes(await inSession('GET', `/element/${id}/computedrole`))) found.push(id);
      }
      return found;
    };
    const keys = (id, text) => inSession('POST', `/element/${id}/value`, { text });

    const handle = (id) => ({
      click: () => inSession('POST', `/element/${id}/click`, {}),
      // Send Keys types at the end of the text: select it all first (one call, so Ctrl is let go), then
      // type over it, as a person would.
      async fill(text) {
        await keys(id, KEYS.SelectAll);
        await keys(id, text === '' ? KEYS.Backspace : text);
      },
      press: (key) => keys(id, KEYS[key]),
      async check() {
        if (!(await inSession('GET', `/element/${id}/selected`))) await handle(id).click();
      },
      async select(label) {
        for (const option of await find('option', id)) {
          if ((await inSession('GET', `/element/${option}/text`)) === label) return handle(option).click();
        }
        throw new Error(`no option ${label}`);
      },
      value: () => inSession('GET', `/element/${id}/property/value`),
      checked: () => inSession('GET', `/element/${id}/selected`),
    });

    return {
      engine: `WebKitGTK ${version} (MiniBrowser)`,
      async goto(query) {
        await inSession('POST', '/url', { url: new URL(query, baseURL).href });
        await afterLoad();
      },
      async reload() {
        await inSession('POST', '/refresh', {});
        await afterLoad();
      },
      // The window's size: the page has its width less MiniBrowser's frame.
      resize: (width, height) => inSession('POST', '/window/rect', { width, height }),
      // fn runs in the page with arg; a promise it returns is awaited there.
      evaluate: (fn, arg) => execute(`return (${fn}).apply(null, arguments)`, [arg === undefined ? null : arg]),
      count: async (role, name) => (await matching(role, name)).length,
      async get(role, name) {
        const found = await matching(role, name);
        if (found.length !== 1) throw new Error(`${found.length} elements of role ${role} named ${name}`);
        return handle(found[0]);
      },
      async close() {
        if (session) await inSession('DELETE', '').catch(() => {});
        await driver.stop();
        await xvfb.stop();
      },
    };
  } catch (error) {
    const output = driver ? driver.output() : '';
    await driver?.stop();
    await xvfb.stop();
    throw new Error(`${error.message}${output ? `\nWebKitWebDriver said:\n${output}` : ''}`);
  }
}

module.exports = { launchWebKit };
