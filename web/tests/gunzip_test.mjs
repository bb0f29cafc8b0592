// SPDX-License-Identifier: GPL-3.0-or-later
// The page's own gunzip (web/gunzip.js), which a browser without
// DecompressionStream unpacks the WebAssembly with, checked against zlib's
// compressor in every kind of block it writes, and against damage: damaged
// data must throw its own error, never come back as other bytes.
//   node gunzip_test.mjs
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import { runInThisContext } from 'node:vm';
import { constants, deflateRawSync, gzipSync, gunzipSync } from 'node:zlib';

// As the page runs it: a plain script whose one global is the function.
runInThisContext(readFileSync(new URL('../gunzip.js', import.meta.url), 'utf8'));
const gunzip = globalThis.OrbisanGunzip;

// A generator of its own, so that every run sees the same bytes.
function randomBytes(length, seed) {
  const bytes = new Uint8Array(length);
  let state = seed >>> 0;
  for (let i = 0; i < length; ++i) {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    bytes[i] = state >>> 24;
  }
  return bytes;
}

function text(length) {
  const words = ['armour', 'penetration', 'mass', 'diameter', 'angle', '1517', '3.00', '0.507', '\n'];
  const random = randomBytes(length, 7);
  let result = '';
  for (let i = 0; result.length < length; ++i) result += `${words[random[i] % words.length]} `;
  return new TextEncoder().encode(result.slice(0, length));
}

function joined(...parts) {
  const result = new Uint8Array(parts.reduce((sum, part) => sum + part.length, 0));
  let at = 0;
  for (const part of parts) {
    result.set(part, at);
    at += part.length;
  }
  return result;
}

// 32 KiB of noise repeated: the copies reach back the longest distance.
const farBack = randomBytes(32768, 3);

const Inputs = [
  { name: 'nothing', bytes: new Uint8Array(0) },
  { name: 'one byte', bytes: new Uint8Array([0x41]) },
  { name: 'a text of words', bytes: text(50000) },
  { name: 'noise, which stays stored', bytes: randomBytes(100000, 1) },
  { name: 'zeros, copied from one byte back', bytes: new Uint8Array(70000) },
  { name: 'copies from 32 KiB back', bytes: joined(farBack, farBack, farBack) },
  { name: 'noise and text in turn', bytes: joined(randomBytes(20000, 2), text(30000), randomBytes(5000, 4), text(9000)) },
];

// zlib writes stored blocks at level 0, the fixed code with Z_FIXED and
// dynamic codes otherwise.
const Packings = [
  { name: 'level 0', options: { level: 0 } },
  { name: 'level 1', options: { level: 1 } },
  { name: 'level 6', options: { level: 6 } },
  { name: 'level 9', options: { level: 9 } },
  { name: 'the fixed code', options: { strategy: constants.Z_FIXED } },
  { name: 'Huffman codes only', options: { strategy: constants.Z_HUFFMAN_ONLY } },
  { name: 'runs only', options: { strategy: constants.Z_RLE } },
  { name: 'small blocks', options: { level: 9, memLevel: 1 } },
];

for (const { name, bytes } of Inputs) {
  test(`unpacks ${name} as zlib packs it`, () => {
    for (const packing of Packings) {
      const packed = gzipSync(bytes, packing.options);
      assert.deepEqual(gunzip(packed), new Uint8Array(bytes), packing.name);
    }
  });
}

// The header's optional fields (RFC 1952, 2.3.1): extra field, file name,
// comment and the header's own check value, the low half of its CRC-32.
function memberWithFields(bytes, { extra, name, comment, headerCheck }) {
  const packed = gzipSync(bytes);
  let flags = 0;
  const fields = [];
  if (extra) {
    flags |= 4;
    fields.push(new Uint8Array([extra.length & 0xff, extra.length >> 8]), extra);
  }
  if (name) {
    flags |= 8;
    fields.push(new TextEncoder().encode(name), new Uint8Array([0]));
  }
  if (comment) {
    flags |= 16;
    fields.push(new TextEncoder().encode(comment), new Uint8Array([0]));
  }
  if (headerCheck) flags |= 2;
  const header = joined(new Uint8Array([0x1f, 0x8b, 8, flags, 0, 0, 0, 0, 0, 3]), ...fields);
  const check = [];
  if (headerCheck) {
    const crc = gzipSync(header).subarray(-8);
    check.push(headerCheck === 'wrong' ? new Uint8Array([crc[0] ^ 1, crc[1]]) : crc.subarray(0, 2));
  }
  return joined(header, ...check, deflateRawSync(bytes), packed.subarray(-8));
}

const Headers = [
  { name: 'an extra field', fields: { extra: randomBytes(300, 5) }, valid: true },
  { name: 'a file name and a comment', fields: { name: 'orbisan.wasm', comment: 'the calculator' }, valid: true },
  { name: 'every field and a check value', fields: { extra: new Uint8Array(0), name: 'x', comment: '', headerCheck: 'right' }, valid: true },
  { name: 'a wrong check value', fields: { name: 'x', headerCheck: 'wrong' }, valid: false },
];

for (const { name, fields, valid } of Headers) {
  test(`a header with ${name} is ${valid ? 'read past' : 'refused'}`, () => {
    const bytes = text(2000);
    const member = memberWithFields(bytes, fields);
    if (valid) {
      assert.deepEqual(gunzipSync(member), Buffer.from(bytes), 'zlib reads the member the test made');
      assert.deepEqual(gunzip(member), bytes);
    } else {
      assert.throws(() => gunzipSync(member), { code: 'Z_DATA_ERROR' }, 'zlib refuses it too');
      assert.throws(() => gunzip(member), { name: 'DamagedData' });
    }
  });
}

// What damaged data may give: the same bytes (a changed time stamp, or the
// unused bits after the last block) or the one error, nothing else.
function sameOrRefused(member, original) {
  try {
    return Buffer.compare(gunzip(member), original) === 0 ? 'same' : 'other';
  } catch (error) {
    if (error.name !== 'DamagedData') throw error;
    return 'refused';
  }
}

test('every byte of a member changed in turn gives the same bytes or the error', () => {
  const original = text(3000);
  const member = gzipSync(original, { level: 9 });
  const outcomes = { same: 0, refused: 0, other: 0 };
  for (let at = 0; at < member.length; ++at) {
    for (const change of [0x01, 0x80, 0xff]) {
      const damagedMember = Uint8Array.from(member);
      damagedMember[at] ^= change;
      const outcome = sameOrRefused(damagedMember, original);
      outcomes[outcome] += 1;
      if (at >= member.length - 8) assert.equal(outcome, 'refused', `the trailer's byte ${at} changed by ${change}`);
    }
  }
  assert.equal(outcomes.other, 0);
  assert.ok(outcomes.refused > outcomes.same * 10, JSON.stringify(outcomes));
});

test('a member cut short anywhere, or with a byte more, is refused', () => {
  const original = joined(text(4000), randomBytes(1000, 6));
  for (const options of [{ level: 0 }, { level: 9 }, { strategy: constants.Z_FIXED }]) {
    const member = gzipSync(original, options);
    for (let length = 0; length < member.length; ++length) {
      assert.throws(() => gunzip(member.subarray(0, length)), { name: 'DamagedData' }, `cut at ${length}`);
    }
    assert.throws(() => gunzip(joined(member, new Uint8Array([0]))), { name: 'DamagedData' });
  }
});

test('random damage in a large member gives the same bytes or the error', () => {
  const original = joined(text(200000), randomBytes(60000, 8));
  const member = gzipSync(original, { level: 9 });
  const random = randomBytes(4000, 9);
  for (let i = 0; i < random.length; i += 4) {
    const damagedMember = Uint8Array.from(member);
    const at = ((random[i] << 16) | (random[i + 1] << 8) | random[i + 2]) % member.length;
    damagedMember[at] ^= random[i + 3] | 1;
    assert.notEqual(sameOrRefused(damagedMember, original), 'other', `byte ${at}`);
  }
});

test('a member of the page\'s size, timed', (t) => {
  const original = joined(text(200000), randomBytes(60000, 10));
  const member = gzipSync(original, { level: 9 });
  gunzip(member);
  const start = performance.now();
  const unpacked = gunzip(member);
  const took = performance.now() - start;
  assert.deepEqual(unpacked, original);
  t.diagnostic(`${member.length} bytes to ${unpacked.length} in ${took.toFixed(1)} ms`);
});
