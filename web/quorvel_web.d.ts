// SPDX-License-Identifier: GPL-3.0-or-later
// What quorvel_web.cpp gives the page: the factory of quorvel_core.js and the module's functions.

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
}

export interface CountButton {
  id: string; // "BitBtn65"
  count: 5 | 10 | 20 | 30;
  name: string; // accessible name: the type's Japanese name and "・20 問"
  geometry: Rect;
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

/** One click's choices. A field left out keeps the desktop's default. */
export interface RunOptions {
  handler?: string;
  countPerSheet?: 5 | 10 | 20 | 30;
  sheetCount?: number;
  denominatorLimit?: number;
  wholeLimit?: number;
  answers?: 'off' | 'strip' | 'key';
  page?: { width: number; height: number }; // device pixels
  seed?: number | string; // a decimal string keeps all 64 bits
  schoolForm?: boolean; // 「学校の形式」: 年・組・番, the name and a score box
  grade?: number; // 学年 (0..6), printed only with schoolForm; 0 leaves it blank
  classNumber?: number; // 組 (0..99), printed only with schoolForm; 0 leaves it blank
  largePrint?: boolean; // 「大きな字」: 5 and 10 problems drawn large
}

/**
 * A page as the core drew it. ops holds the operations in drawing order, each as integers:
 * 0 TABLE INDEX LEFT TOP RIGHT BOTTOM (a glyph stretched into the rectangle; TABLE 0 digit, 1 symbol, 2 number),
 * 1 WIDTH (the pen), 2 X1 Y1 X2 Y2 (a line). Rectangles are right and bottom exclusive.
 */
export interface DrawnPage {
  sheet: number; // 0 on a key page
  keyPage: number; // 0 on a sheet
  ops: Int32Array;
}

export interface RunResult {
  error: string; // empty when the run was made
  width: number;
  height: number;
  validCount: number;
  pages: DrawnPage[];
}

export type FieldName = 'sheetCount' | 'denominatorLimit' | 'wholeLimit' | 'grade' | 'classNumber';

export interface QuorvelCore {
  typeTable(): ProblemTypeRow[];
  panelLabels(): PanelLabel[];
  papers(): Paper[];
  pageSize(paperId: string, across: boolean): { width: number; height: number };
  glyphFiles(): GlyphFile[];
  /** The field's text read as the window's number field reads it while it is typed in. */
  typedField(field: FieldName, text: string): number;
  /** The value brought into the field's bounds. */
  clampedField(field: FieldName, value: number): number;
  sheetCountCheck(sheets: number): { verdict: 'go' | 'ask' | 'refuse'; words: string };
  /** The rows of a generation run alone, 16 slots each. */
  generate(options: RunOptions): Int32Array;
  run(options: RunOptions): RunResult;
}

declare function QuorvelCore(moduleOverrides?: object): Promise<QuorvelCore>;
export default QuorvelCore;
