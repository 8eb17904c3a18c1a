// SPDX-License-Identifier: GPL-3.0-or-later
// What quorvel_web_history.cpp gives the page: its history, kept runs as run files' bytes.

import type { DrawnPage, LocalTime, RunOptions } from './quorvel_web';

/** A moment where the teacher is, and the same moment in ms since the epoch (UTC). */
export interface Started extends LocalTime {
  ms: number;
}

/** A row of 「履歴」, every column in the teacher's words. */
export interface HistoryRow {
  started: string; // 「2026/12/18 09:30」
  type: string;
  counts: string; // 「10 問 × 3 枚」
  answers: string; // 「なし」「用紙の下」「別紙」
  style: string; // 「学校の形式（6 年 2 組）」 …, or 「ふつう」
  unprinted: string; // 「※ 2 枚目」 for sheets neither printed nor saved, else empty
}

/** A run as the page keeps it: its run file's bytes, and what the list and the limits read without them. */
export interface RunEntry {
  startedAt: number;
  size: number; // the file's bytes
  sheets: number; // the sheets drawn
  chosen: string; // the sheets a teacher likely wants, as a list: those not known printed, else all
  settled: boolean; // every sheet printed or saved
  row: HistoryRow;
  fileName: string; // 「Quorvel-20261218-093000.quorvel」
  paper: string; // the paper's name, 「A4」
  bytes: Uint8Array;
}

/** A run file read: why it is refused, in the window's words, or what it holds. */
export interface OpenedRun {
  error: string;
  startedAt?: number;
  sheets?: number;
  chosen?: string; // the sheets a teacher likely wants, as a list: those not known printed, else all
  width?: number; // its page in device pixels
  height?: number;
  like?: Omit<RunOptions, 'page' | 'seed'>; // a click's options for a new run like it
}

export interface QuorvelHistoryCore {
  /** 「履歴」's fixed words: its controls' names and descriptions, headers, lines, and the largest run file's bytes. */
  historyWords(): Record<string, string> & { headers: string[]; largestFile: number };
  /**
   * The click's run the module holds (made with options) as the page keeps it, with the sheets that went to
   * the print dialog (printed) or into a downloaded ZIP (saved); null when there is none.
   */
  keepRun(options: RunOptions, started: Started, paper: string, printed: number[], saved: number[]): RunEntry | null;
  /** Reads a run file and, when it is one, holds its run for the calls below; a refused file leaves the run held before. */
  openRun(bytes: Uint8Array, fileName: string): OpenedRun;
  /** The run held, as the page keeps it. */
  openedEntry(started: Started): RunEntry | null;
  /**
   * Sheets of the run held (a list as the teacher typed it, 「3, 7-9」) again, exactly as they first came out:
   * 'sheets' with their key, 'answers' the key alone, 'sheet' without a key, 'none' only the list read.
   */
  openedPages(list: string, what: 'sheets' | 'answers' | 'sheet' | 'none'): { error: string; sheets: number[]; pages: DrawnPage[] };
  /** The run held with sheets marked printed or saved (a sheet that came out stays so), as the page keeps it. */
  markOpened(sheets: number[], state: 'printed' | 'saved', started: Started): RunEntry | null;
  /** The kept runs to drop, as indices into the runs given newest first by their sizes and whether each is
   * settled (1) or has sheets not printed (0): the window's limits. */
  runsToDrop(sizes: Float64Array, settled: Uint8Array): number[];
  /** 「NAME を開きました。」 */
  openedWords(fileName: string): string;
  /** 「用紙の番号は 1 から N までで、「3, 7-9」のように入れてください。」 */
  sheetListWords(sheetCount: number): string;
}
