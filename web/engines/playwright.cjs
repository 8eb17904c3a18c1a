// SPDX-License-Identifier: GPL-3.0-or-later
// Chromium and Firefox through Playwright, behind the same few calls as WebKit's WebDriver: the test's
// script runs before the page's own, and elements are found by role and accessible name.
'use strict';

function handle(locator) {
  return {
    click: () => locator.click(),
    // Typed key by key over the selected text, as a person types: Firefox's fill over BiDi sets the value
    // without the change event that leaving a typed-in field fires.
    async fill(text) {
      await locator.selectText();
      if (text === '') await locator.press('Backspace');
      else await locator.pressSequentially(text);
    },
    press: (key) => locator.press(key),
    check: () => locator.check(),
    select: (label) => locator.selectOption({ label }),
    value: () => locator.inputValue(),
    checked: () => locator.isChecked(),
  };
}

// browserType: chromium or firefox of a Playwright package; launchOptions as its launch() takes them.
async function launchPlaywright(browserType, launchOptions, { baseURL, initScript }) {
  const browser = await browserType.launch(launchOptions);
  try {
    const context = await browser.newContext({ baseURL, locale: 'ja-JP', viewport: { width: 1366, height: 768 } });
    await context.addInitScript({ content: initScript });
    const page = await context.newPage();
    return {
      engine: `${browserType.name()} ${browser.version()}`,
      goto: (query) => page.goto(query),
      reload: () => page.reload(),
      resize: (width, height) => page.setViewportSize({ width, height }),
      evaluate: (fn, arg) => page.evaluate(fn, arg),
      count: (role, name) => page.getByRole(role, { name }).count(),
      get: async (role, name) => handle(page.getByRole(role, { name, exact: true })),
      close: () => browser.close(),
    };
  } catch (error) {
    await browser.close();
    throw error;
  }
}

module.exports = { launchPlaywright };
