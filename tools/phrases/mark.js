#!/usr/bin/env node
// Marks where the Chinese and Japanese texts of the text tables may break between phrases, with
// BudouX's models, into assets/text/phrases.txt: one text a line, "|" between its phrases. The
// line breaker prefers these points to a break between any two characters ("ひと|つ").
//   node tools/phrases/mark.js [--assets DIR]
// Run it after changing a text; tools.generators_match_assets fails when the file is stale.
'use strict';
const fs = require('fs');
const path = require('path');
const {loadDefaultJapaneseParser, loadDefaultSimplifiedChineseParser} = require('budoux');

const args = process.argv.slice(2);
const at = args.indexOf('--assets');
const assets = at >= 0 ? args[at + 1] : path.join(__dirname, '..', '..', 'assets');
// The tables the game reads (Localization::kTables) and their columns of these languages.
const tables = ['text/texts.csv', 'text/levels.csv'];
const parsers = {Chinese: loadDefaultSimplifiedChineseParser(), Japanese: loadDefaultJapaneseParser()};

const marked = new Map();
for (const table of tables) {
  const lines = fs.readFileSync(path.join(assets, table), 'utf8').split('\n')
      .map((l) => l.replace(/\r$/, ''));
  const header = lines[0].split(',');
  for (const [language, parser] of Object.entries(parsers)) {
    const column = header.indexOf(language);
    if (column < 0) throw new Error(`${table}: no ${language} column`);
    for (const line of lines.slice(1)) {
      const text = line.split(',')[column];
      if (!text || marked.has(text)) continue;
      if (text.includes('|')) throw new Error(`${table}: "${text}" holds a "|"`);
      const phrases = parser.parse(text);
      if (phrases.join('') !== text) throw new Error(`${table}: BudouX changed "${text}"`);
      if (phrases.length > 1) marked.set(text, phrases.join('|'));
    }
  }
}
const out = ['# Phrases of the Chinese and Japanese texts, "|" between them: written by',
  '# tools/phrases/mark.js (BudouX); run it again rather than edit this file.',
  ...[...marked.values()].sort(), ''];
fs.writeFileSync(path.join(assets, 'text', 'phrases.txt'), out.join('\n'));
