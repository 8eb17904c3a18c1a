// SPDX-License-Identifier: GPL-3.0-or-later
// What quorvel_test_web.cpp gives the node tests: the factory of quorvel_test_core.js and its one function.
import type { RunOptions } from './quorvel_web';

export interface QuorvelTestCore {
  /** The rows of a generation run alone, 16 slots each, as gentool prints them; empty for an unknown handler. */
  generate(options: RunOptions): Int32Array;
}

declare function QuorvelTestCore(moduleOverrides?: object): Promise<QuorvelTestCore>;
export default QuorvelTestCore;
