// SPDX-License-Identifier: GPL-3.0-or-later
// What quorvel_web.cpp gives the page (and the site's build): the factory of quorvel_core.js and the
// module's functions.

import type { QuorvelHistoryCore } from './quorvel_web_history';

export interface Rect {
  left: number;
  top: number;
  width: number;
  height: number;
}

/** A picture of the panel, in client pixels of the desktop's 932 x 623 window. */
export interface PicturePlace {
  name: string; // "Image9"
  geometry: Rect;
  file: string; // picture file under glyphs/, without ".svg"
  /** The window's column it is in: the × panel, the ÷ panel, or the right-hand column beside the fields. */
  column: 'multiplication' | 'division' | 'right';
}

export interface CountButton {
  id: string; // "BitBtn65"
  count: 5 | 10 | 20 | 30;
  name: string; // accessible name: the type's Japanese name and "・20 問"
  warning: string; // that a click prints at once: 「クリックするとすぐに印刷します（20 題 × 作成枚数）」
  geometry: Rect;
  /** The button each arrow key moves the focus to, by id, as in the window; "" where there is none. */
  neighbours: { left: string; right: string; up: string; down: string };
}

export interface ProblemTypeRow {
  handler: string; // "Image9Click"
  name: string; // Japanese
  picture: PicturePlace;
  pictureStarts: boolean; // a click on the picture starts the type with the last count chosen
  caption: 'green' | 'navy';
  buttons: CountButton[]; // the counts the type offers, 5 first
}

export interface PanelLabel extends PicturePlace {
  words: string;
}

export interface Paper {
  id: string; // "a4", "b5", "a5", "letter"
  name: string; // "A4"
  cssSize: string; // CSS @page size keyword, upright
  widthTenthsMm: number;
  heightTenthsMm: number;
}

export interface GlyphFile {
  id: string; // the SVG symbol id a page uses: "digit-0".."digit-10", "symbol-0".."symbol-10", "number-1".."number-30"
  file: string; // picture file under glyphs/, without ".svg"
}

/** One click's choices: the controls as they stand. A field left out keeps the desktop's default. */
export interface RunOptions {
  handler?: string;
  countPerSheet?: 5 | 10 | 20 | 30;
  sheetCount?: number;
  denominatorLimit?: number;
  wholeLimit?: number;
  withAnswers?: boolean; // 「答えつき」
  answersOnKey?: boolean; // 「答えは別紙」: the answers on key pages after the sheets, when there are answers
  page?: { width: number; height: number }; // device pixels
  seed?: number | string; // a decimal string keeps all 64 bits
  schoolForm?: boolean; // 「学校の形式」: 年・組・番, the name and a score box
  grade?: number; // 学年 as typed; held to 0..6 and printed only with schoolForm; 0 leaves it blank
  classNumber?: number; // 組 as typed; held to 0..99 and printed only with schoolForm; 0 leaves it blank
  largePrint?: boolean; // 「大きな字」: 5 and 10 problems drawn large
}

/**
 * How to read a DrawnPage's ops (opstream.js reads them by it): each operation is its code and then
 * `operands` integers. glyph: TABLE INDEX LEFT TOP RIGHT BOTTOM, a glyph stretched into the rectangle (right and
 * bottom exclusive); pen: WIDTH; line: X1 Y1 X2 Y2.
 */
export interface DrawingOps {
  ops: { code: number; name: 'glyph' | 'pen' | 'line'; operands: number }[];
  /** By TABLE: the table's name ("digit", "symbol", "number") and its glyphs' ids by INDEX ("digit-7"; "" for none). */
  tables: { name: string; ids: string[] }[];
}

/** A page as the core drew it. */
export interface DrawnPage {
  sheet: number; // 0 on a key page
  keyPage: number; // 0 on a sheet
  name: string; // what a screen reader calls it: 「用紙 3 枚目」, 「答え 1 枚目」
  ops: Int32Array; // the operations in drawing order, read by DrawingOps
}

/** A run as it was made, before any of its pages is drawn. */
export interface RunSummary {
  error: string; // empty when the run was made; else why not, in the teacher's words, and no pages
  detail: string; // what went wrong, for the console
  width: number;
  height: number;
  sheets: number; // pages 1..sheets are the sheets
  keyPages: number; // the key's pages follow them
  marks: Int32Array; // the marks (glyphs and lines) each page draws, page 1 first: what it costs to show
}

/** The fields at a first visit, and the count a picture that starts its type uses until a button is clicked. */
export interface FieldDefaults {
  sheetCount: number;
  denominatorLimit: number;
  wholeLimit: number;
  grade: number;
  classNumber: number;
  countPerSheet: 5 | 10 | 20 | 30;
}

/** A moment of the local clock; month 1..12. */
export interface LocalTime {
  year: number;
  month: number;
  day: number;
  hour: number;
  minute: number;
  second: number;
}

/** The names of a run's files in its ZIP, as the desktop names a run's files in a folder. */
export interface RunFiles {
  zip: string; // "Quorvel-20261215-093000.zip"
  sheets: string[]; // "Quorvel-20261215-093000-01.pdf" …, in the order of the sheets given
  key: string; // "Quorvel-20261215-093000-こたえ.pdf"; "" without key pages
}

export type FieldName = 'sheetCount' | 'denominatorLimit' | 'wholeLimit' | 'grade' | 'classNumber';

export interface QuorvelCore extends QuorvelHistoryCore {
  typeTable(): ProblemTypeRow[];
  panelLabels(): PanelLabel[];
  papers(): Paper[];
  pageSize(paperId: string, across: boolean): { width: number; height: number };
  glyphFiles(): GlyphFile[];
  drawingOps(): DrawingOps;
  fieldDefaults(): FieldDefaults;
  /** The field's text read as the window's number field reads it while it is typed in. */
  typedField(field: FieldName, text: string): number;
  /** The value brought into the field's bounds. */
  clampedField(field: FieldName, value: number): number;
  /** 作成枚数 as typed (NFKC) when a run starts; text that is not a number is refused as 0 is. */
  sheetCountCheck(text: string): { verdict: 'go' | 'ask' | 'refuse'; words: string };
  /**
   * Makes a click's run: its generation and the record of its sheets, which the module holds, in place of
   * the run made before, so that its pages are drawn as they are asked for and a long run is never held as
   * pages. The same options, seed included, make the same run.
   */
  run(options: RunOptions): RunSummary;
  /** Pages first..last of the run made last, 1-based through it (its sheets, then the key's pages); those outside it are passed over. */
  runPages(first: number, last: number): DrawnPage[];
  /** The names of a run's files, made at made, for its sheets by number and the key when withKey. */
  runFiles(made: LocalTime, sheets: number[], withKey: boolean): RunFiles;
  /**
   * The page's fixed lines: while a run is made, a run that failed, a core that did not start and a browser
   * that cannot run it (both with what to try), the button that stops a run, and a new version of the site
   * taking over.
   */
  words(): { generating: string; runFailed: string; startFailed: string; noWebAssembly: string; stop: string; newVersion: string };
  /** What a run started by touch will make, 「20 問の用紙を 3 枚印刷します。」, and the buttons to go on or not. */
  runQuestion(countPerSheet: number, sheets: number, files: boolean): { words: string; go: string; cancel: string };
  /** 「用紙 13 枚と答え 2 枚を作りました。」, with 「（2/3 回目の印刷）」 when the run is printed in parts. */
  madeWords(sheets: number, keyPages: number, part: number, parts: number): string;
  /** While a part is made ready for the print dialog: 「印刷する用紙を用意しています…」, with 「（2/3 回目の印刷）」 in parts. */
  printingWords(part: number, parts: number): string;
  /**
   * A run stopped by 中止 and what it made: 「中止しました。何も印刷していません。」 (「…何も保存していません。」 into files), or
   * 「印刷を中止しました。30 枚中 12 枚を印刷画面に送りました。」 once pages went to the print dialog.
   */
  stoppedWords(sheetsDone: number, sheetsAsked: number, keyPagesDone: number, keyPagesAsked: number, intoFiles: boolean): string;
  /** 「PDF ファイルを作っています…（50/120）」 */
  filesProgressWords(done: number, total: number): string;
  /** 「4 個の PDF ファイルを NAME.zip にまとめてダウンロードしました。」 */
  zipWords(files: number, zipName: string): string;
}

declare function QuorvelCore(moduleOverrides?: object): Promise<QuorvelCore>;
export default QuorvelCore;
