// SPDX-License-Identifier: GPL-3.0-or-later
// The engine checks in WebKit (WebKitGTK's MiniBrowser through WebKitWebDriver), the engine of every iPad.
'use strict';
const { engineChecks } = require('./checks.cjs');
const { launchWebKit } = require('./webkit.cjs');

engineChecks('webkit', launchWebKit);
