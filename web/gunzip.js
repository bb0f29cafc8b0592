// SPDX-License-Identifier: GPL-3.0-or-later
// Unpacks one gzip member (RFC 1952) holding deflate data (RFC 1951), for a
// browser without DecompressionStream (Safari before 16.4, Firefox before
// 113). Damaged data throws an error named "DamagedData" and never comes
// back as other bytes: the member's CRC-32 and length are checked.
//   OrbisanGunzip(Uint8Array) -> Uint8Array

var OrbisanGunzip = (function () {
  'use strict';

  function damaged(what) {
    var error = new Error('damaged gzip data: ' + what);
    error.name = 'DamagedData';
    return error;
  }

  // Deflate packs its bits from the low end of each byte up (RFC 1951,
  // 3.1.1). The buffer holds fewer than 8 unread bits between reads, so the
  // bits still to come are whole bytes from `at` on.
  function BitReader(bytes, start, end) {
    this.bytes = bytes;
    this.at = start;
    this.end = end;
    this.buffer = 0;
    this.count = 0;
  }

  // Fills the buffer to at least n bits where the data has them; a shorter
  // buffer reads as zeros above its bits, and drop() refuses to go past them.
  BitReader.prototype.need = function (n) {
    while (this.count < n && this.at < this.end) {
      this.buffer |= this.bytes[this.at++] << this.count;
      this.count += 8;
    }
  };

  BitReader.prototype.drop = function (n) {
    if (n > this.count) throw damaged('it ends in the middle of a block');
    this.buffer >>>= n;
    this.count -= n;
  };

  BitReader.prototype.bits = function (n) {
    this.need(n);
    var value = this.buffer & ((1 << n) - 1);
    this.drop(n);
    return value;
  };

  // A stored block starts at the next byte.
  BitReader.prototype.alignToByte = function () {
    this.drop(this.count & 7);
    this.at -= this.count >> 3;
    this.buffer = 0;
    this.count = 0;
  };

  function reversed(code, length) {
    var result = 0;
    for (var i = 0; i < length; ++i) {
      result = (result << 1) | (code & 1);
      code >>= 1;
    }
    return result;
  }

  // A canonical Huffman code given by its symbols' code lengths, numbered as
  // RFC 1951, 3.2.2 numbers them. Decoding looks the next `longest` bits up
  // in a table: a code of n bits fills every slot whose low n bits are its
  // bits, reversed because the code is sent from its first bit on. A slot no
  // code reaches is 0: the lengths left that bit pattern unused.
  function Code(lengths) {
    var counts = [];
    var longest = 0;
    var length;
    for (length = 0; length <= 15; ++length) counts.push(0);
    for (var symbol = 0; symbol < lengths.length; ++symbol) {
      counts[lengths[symbol]] += 1;
      longest = Math.max(longest, lengths[symbol]);
    }
    // Each length doubles the codes there are room for; more codes of a
    // length than the room left is no prefix code.
    var room = 1;
    for (length = 1; length <= 15; ++length) {
      room = room * 2 - counts[length];
      if (room < 0) throw damaged('a code with more symbols than its lengths allow');
    }
    var next = [0, 0];
    for (length = 2; length <= 15; ++length) next.push((next[length - 1] + counts[length - 1]) << 1);
    this.longest = longest;
    this.table = new Uint16Array(1 << longest);
    for (symbol = 0; symbol < lengths.length; ++symbol) {
      length = lengths[symbol];
      if (length === 0) continue;
      var entry = (symbol << 4) | length;
      for (var slot = reversed(next[length]++, length); slot < this.table.length; slot += 1 << length) {
        this.table[slot] = entry;
      }
    }
  }

  Code.prototype.decode = function (reader) {
    reader.need(this.longest);
    var entry = this.table[reader.buffer & (this.table.length - 1)];
    if (entry === 0) throw damaged('a bit pattern that is no code');
    reader.drop(entry & 15);
    return entry >> 4;
  };

  // RFC 1951, 3.2.5: lengths 3 to 258 by the codes 257 to 285, distances 1
  // to 32768 by the codes 0 to 29, each a base and a number of extra bits.
  var LengthBase = [3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51, 59, 67, 83, 99, 115,
    131, 163, 195, 227, 258];
  var LengthExtra = [0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0];
  var DistanceBase = [1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193, 257, 385, 513, 769, 1025, 1537,
    2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577];
  var DistanceExtra = [0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12,
    13, 13];
  // The order in which a dynamic block sends the lengths of its code-length code (3.2.7).
  var CodeLengthOrder = [16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15];

  var fixed = null;

  // 3.2.6: the literal and length code of fixed lengths, and 5 bits for
  // every distance code.
  function fixedCodes() {
    if (!fixed) {
      var lengths = [];
      for (var symbol = 0; symbol < 288; ++symbol) {
        lengths.push(symbol < 144 ? 8 : symbol < 256 ? 9 : symbol < 280 ? 7 : 8);
      }
      var distances = [];
      for (var code = 0; code < 32; ++code) distances.push(5);
      fixed = { literals: new Code(lengths), distances: new Code(distances) };
    }
    return fixed;
  }

  // 3.2.7: the code lengths of both codes, themselves Huffman coded, with
  // 16 repeating the previous length and 17 and 18 runs of zeros.
  function dynamicCodes(reader) {
    var literalCount = reader.bits(5) + 257;
    var distanceCount = reader.bits(5) + 1;
    var codeLengthCount = reader.bits(4) + 4;
    var codeLengths = [];
    for (var i = 0; i < 19; ++i) codeLengths.push(0);
    for (i = 0; i < codeLengthCount; ++i) codeLengths[CodeLengthOrder[i]] = reader.bits(3);
    var codeLengthCode = new Code(codeLengths);
    var lengths = [];
    var total = literalCount + distanceCount;
    while (lengths.length < total) {
      var symbol = codeLengthCode.decode(reader);
      var repeat = 1;
      var length = symbol;
      if (symbol === 16) {
        if (lengths.length === 0) throw damaged('a length repeated before any length');
        length = lengths[lengths.length - 1];
        repeat = 3 + reader.bits(2);
      } else if (symbol === 17) {
        length = 0;
        repeat = 3 + reader.bits(3);
      } else if (symbol === 18) {
        length = 0;
        repeat = 11 + reader.bits(7);
      }
      if (lengths.length + repeat > total) throw damaged('more code lengths than the block announced');
      for (i = 0; i < repeat; ++i) lengths.push(length);
    }
    if (lengths[256] === 0) throw damaged('a block that cannot end');
    return { literals: new Code(lengths.slice(0, literalCount)), distances: new Code(lengths.slice(literalCount)) };
  }

  function copyStored(reader, out, at) {
    reader.alignToByte();
    var bytes = reader.bytes;
    var start = reader.at;
    if (start + 4 > reader.end) throw damaged('it ends in a stored block\'s header');
    var length = bytes[start] | (bytes[start + 1] << 8);
    var complement = bytes[start + 2] | (bytes[start + 3] << 8);
    if ((length ^ complement) !== 0xffff) throw damaged('a stored block\'s length and its complement disagree');
    start += 4;
    if (start + length > reader.end) throw damaged('it ends in a stored block');
    if (at + length > out.length) throw damaged('more bytes than its trailer says');
    out.set(bytes.subarray(start, start + length), at);
    reader.at = start + length;
    return at + length;
  }

  function inflateBlock(reader, out, at, codes) {
    for (;;) {
      var symbol = codes.literals.decode(reader);
      if (symbol < 256) {
        if (at >= out.length) throw damaged('more bytes than its trailer says');
        out[at++] = symbol;
      } else if (symbol === 256) {
        return at;
      } else {
        symbol -= 257;
        if (symbol >= LengthBase.length) throw damaged('a length code beyond 285');
        var length = LengthBase[symbol] + reader.bits(LengthExtra[symbol]);
        var code = codes.distances.decode(reader);
        if (code >= DistanceBase.length) throw damaged('a distance code beyond 29');
        var distance = DistanceBase[code] + reader.bits(DistanceExtra[code]);
        if (distance > at) throw damaged('a distance back beyond the start');
        if (at + length > out.length) throw damaged('more bytes than its trailer says');
        // Byte by byte: a copy may overlap the bytes it writes.
        for (var end = at + length; at < end; ++at) out[at] = out[at - distance];
      }
    }
  }

  function inflate(reader, out) {
    var at = 0;
    var last;
    do {
      last = reader.bits(1);
      var type = reader.bits(2);
      if (type === 0) at = copyStored(reader, out, at);
      else if (type === 1) at = inflateBlock(reader, out, at, fixedCodes());
      else if (type === 2) at = inflateBlock(reader, out, at, dynamicCodes(reader));
      else throw damaged('a block of the reserved type 3');
    } while (!last);
    return at;
  }

  var CrcTable = (function () {
    var table = new Int32Array(256);
    for (var n = 0; n < 256; ++n) {
      var c = n;
      for (var k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
      table[n] = c;
    }
    return table;
  })();

  function crc32(bytes, start, end) {
    var crc = -1;
    for (var i = start; i < end; ++i) crc = CrcTable[(crc ^ bytes[i]) & 0xff] ^ (crc >>> 8);
    return (crc ^ -1) >>> 0;
  }

  function word32(bytes, at) {
    return (bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (bytes[at + 3] << 24)) >>> 0;
  }

  // Where the deflate data starts, past the header and its optional fields.
  function headerEnd(bytes) {
    if (bytes.length < 18) throw damaged('too short for a gzip member');
    if (bytes[0] !== 0x1f || bytes[1] !== 0x8b) throw damaged('no gzip signature');
    if (bytes[2] !== 8) throw damaged('a compression method other than deflate');
    var flags = bytes[3];
    if (flags & 0xe0) throw damaged('reserved header flags set');
    var at = 10;
    if (flags & 4) at += 2 + (bytes[at] | (bytes[at + 1] << 8));
    // A file name and a comment, each ended by a zero byte.
    for (var field = 8; field <= 16; field <<= 1) {
      if (!(flags & field)) continue;
      while (at < bytes.length && bytes[at] !== 0) ++at;
      ++at;
    }
    if (flags & 2) {
      if (at + 2 <= bytes.length && (bytes[at] | (bytes[at + 1] << 8)) !== (crc32(bytes, 0, at) & 0xffff)) {
        throw damaged('the header\'s check value');
      }
      at += 2;
    }
    if (at + 8 > bytes.length) throw damaged('it ends in its header');
    return at;
  }

  return function (bytes) {
    var start = headerEnd(bytes);
    var trailer = bytes.length - 8;
    var size = word32(bytes, trailer + 4);
    // Deflate cannot expand its data more than 1032 times; a larger length
    // is a damaged trailer, which is not worth the memory.
    if (size > (trailer - start) * 1032) throw damaged('a length its data cannot reach');
    var out = new Uint8Array(size);
    var reader = new BitReader(bytes, start, trailer);
    var length = inflate(reader, out);
    if (reader.at - (reader.count >> 3) !== trailer) throw damaged('bytes between its data and its trailer');
    if (length !== size) throw damaged('fewer bytes than its trailer says');
    if (crc32(out, 0, length) !== word32(bytes, trailer)) throw damaged('the unpacked bytes\' CRC-32');
    return out;
  };
})();
