// SPDX-License-Identifier: GPL-3.0-or-later
// Chromium's flag that trusts the test's certificate, and no other: a page with a certificate error may
// not register a service worker, and --ignore-certificate-errors would let any certificate through.
'use strict';
const crypto = require('node:crypto');
const fs = require('node:fs');

function trustFlag(certFile) {
  const key = new crypto.X509Certificate(fs.readFileSync(certFile)).publicKey.export({ type: 'spki', format: 'der' });
  return `--ignore-certificate-errors-spki-list=${crypto.createHash('sha256').update(key).digest('base64')}`;
}

module.exports = { trustFlag };
