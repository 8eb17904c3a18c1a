// SPDX-License-Identifier: GPL-3.0-or-later
// Pages the core drew as one PDF: every glyph a form of vector paths (from pdfglyphs.js, made from the
// glyph pictures when the site is built), stretched into the core's rectangle as the page's <use> is, and
// the pen's lines. No font and no picture of a page: a PDF prints as sharp as the sheet on paper.
//
//   QuorvelSheetPdf.pagesPdf(pages, { width, height, paper, across }, reader) -> Uint8Array
//
// pages are the run's pages ({ ops } as the core gives them; any iterable, read once, so that a long key
// can be drawn as it is written), width x height their device pixels, paper the paper the run was made for
// (its size in tenths of a millimetre) and across its orientation; reader reads the pages' operations
// (opstream.js). A run's files are thousands of PDFs that use the same glyphs: each glyph's form is
// compressed once and written as it is into every file that uses it.
'use strict';
self.QuorvelSheetPdf = (() => {
  const encoder = new TextEncoder();
  const number = (n) => String(Number(n.toFixed(4)));
  const pointsOf = (tenthsMm) => (tenthsMm / 254) * 72;

  // A stream object's body: its dictionary, then the text compressed.
  function streamBody(dictionary, text) {
    const data = fflate.zlibSync(encoder.encode(text));
    const head = encoder.encode(`<< ${dictionary} /Filter /FlateDecode /Length ${data.length} >>\nstream\n`);
    const tail = encoder.encode('\nendstream');
    const body = new Uint8Array(head.length + data.length + tail.length);
    body.set(head);
    body.set(data, head.length);
    body.set(tail, head.length + data.length);
    return body;
  }

  // By glyph id: its form's body, the same in every file.
  const formBodies = new Map();
  function formBody(id, glyph) {
    if (!formBodies.has(id))
      formBodies.set(id, streamBody(`/Type /XObject /Subtype /Form /BBox [0 0 ${glyph.width} ${glyph.height}]`, glyph.ops));
    return formBodies.get(id);
  }

  // A page's drawing, in device pixels flipped to PDF's upward y once; glyph forms by their resource name.
  // A glyph stretched to a size it had before is scaled by the same words: a page has hundreds of glyphs
  // and few sizes.
  function pageContent(page, width, height, sizePt, reader, formName) {
    const [w, h] = sizePt;
    const out = [`${number(w / width)} 0 0 ${number(-h / height)} 0 ${number(h)} cm`, '0 J'];
    const scales = new Map();
    reader.each(page.ops, {
      glyph(table, index, left, top, right, bottom) {
        const glyph = formName(reader.glyphId(table, index));
        const size = `${glyph.name} ${right - left} ${bottom - top}`;
        let scale = scales.get(size);
        if (scale === undefined) {
          scale = `q ${number((right - left) / glyph.width)} 0 0 ${number((bottom - top) / glyph.height)} `;
          scales.set(size, scale);
        }
        out.push(`${scale}${left} ${top} cm /${glyph.name} Do Q`);
      },
      pen(penWidth) {
        out.push(`${penWidth} w`);
      },
      line(x1, y1, x2, y2) {
        out.push(`${x1} ${y1} m ${x2} ${y2} l S`);
      },
    });
    return out.join('\n');
  }

  // Objects numbered from 1 in the order added; a stream's text is compressed.
  function writer() {
    const objects = [];
    return {
      reserve: () => objects.push(null),
      set: (n, body) => {
        objects[n - 1] = encoder.encode(body);
      },
      stream: (n, dictionary, text) => {
        objects[n - 1] = streamBody(dictionary, text);
      },
      body: (n, bytes) => {
        objects[n - 1] = bytes;
      },
      bytes: () => {
        const parts = [encoder.encode('%PDF-1.4\n%\xE2\xE3\xCF\xD3\n')];
        let offset = parts[0].length;
        const offsets = [];
        objects.forEach((body, i) => {
          offsets.push(offset);
          for (const part of [encoder.encode(`${i + 1} 0 obj\n`), body, encoder.encode('\nendobj\n')]) {
            parts.push(part);
            offset += part.length;
          }
        });
        const xref = [`xref\n0 ${objects.length + 1}\n0000000000 65535 f \n`];
        for (const o of offsets) xref.push(`${String(o).padStart(10, '0')} 00000 n \n`);
        xref.push(`trailer\n<< /Size ${objects.length + 1} /Root 1 0 R >>\nstartxref\n${offset}\n%%EOF\n`);
        parts.push(encoder.encode(xref.join('')));
        const out = new Uint8Array(parts.reduce((sum, part) => sum + part.length, 0));
        let at = 0;
        for (const part of parts) {
          out.set(part, at);
          at += part.length;
        }
        return out;
      },
    };
  }

  function pagesPdf(pages, run, reader) {
    const glyphs = self.QUORVEL_PDF_GLYPHS;
    const upright = [pointsOf(run.paper.widthTenthsMm), pointsOf(run.paper.heightTenthsMm)];
    const sizePt = run.across ? [upright[1], upright[0]] : upright;
    const pdf = writer();
    const catalog = pdf.reserve();
    const pageTree = pdf.reserve();
    const resources = pdf.reserve();
    const forms = new Map(); // glyph id -> { name, object, width, height }
    const formName = (id) => {
      if (!forms.has(id)) {
        const glyph = glyphs[id];
        if (!glyph) throw new Error(`no glyph ${id}`);
        const object = pdf.reserve();
        pdf.body(object, formBody(id, glyph));
        forms.set(id, { name: `G${forms.size}`, object, width: glyph.width, height: glyph.height });
      }
      return forms.get(id);
    };
    const kids = [];
    for (const page of pages) {
      const content = pdf.reserve();
      pdf.stream(content, '', pageContent(page, run.width, run.height, sizePt, reader, formName));
      const pageObject = pdf.reserve();
      pdf.set(pageObject, `<< /Type /Page /Parent ${pageTree} 0 R /MediaBox [0 0 ${number(sizePt[0])} ${number(sizePt[1])}] /Resources ${resources} 0 R /Contents ${content} 0 R >>`);
      kids.push(`${pageObject} 0 R`);
    }
    const named = [...forms.values()].map((f) => `/${f.name} ${f.object} 0 R`).join(' ');
    pdf.set(resources, `<< /XObject << ${named} >> >>`);
    pdf.set(pageTree, `<< /Type /Pages /Kids [${kids.join(' ')}] /Count ${kids.length} >>`);
    pdf.set(catalog, `<< /Type /Catalog /Pages ${pageTree} 0 R >>`);
    return pdf.bytes();
  }

  return { pagesPdf };
})();
