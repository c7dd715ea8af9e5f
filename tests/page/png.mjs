// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the PNG files that Chromium's screenshots and Qt write (8 bits a channel, grey, RGB or RGBA,
// not interlaced) into RGB pixels, with Node's own zlib: no colour management between file and test.
import { inflateSync } from 'node:zlib';

const Signature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
const ChannelsOf = { 0: 1, 2: 3, 4: 2, 6: 4 };

function paeth(left, up, upLeft) {
    const estimate = left + up - upLeft;
    const toLeft = Math.abs(estimate - left);
    const toUp = Math.abs(estimate - up);
    const toUpLeft = Math.abs(estimate - upLeft);
    return toLeft <= toUp && toLeft <= toUpLeft ? left : toUp <= toUpLeft ? up : upLeft;
}

// { width, height, pixel(x, y) -> [r, g, b], alpha(x, y) -> 0 to 255, 255 where the file has none }
export function decodePng(file, what = 'PNG') {
    if (!file.subarray(0, 8).equals(Signature))
        throw new Error(`${what} is not a PNG file`);
    let offset = 8;
    let header;
    const data = [];
    while (offset < file.length) {
        const length = file.readUInt32BE(offset);
        const type = file.toString('latin1', offset + 4, offset + 8);
        const body = file.subarray(offset + 8, offset + 8 + length);
        if (type === 'IHDR')
            header = { width: body.readUInt32BE(0), height: body.readUInt32BE(4), depth: body[8], colour: body[9], interlace: body[12] };
        else if (type === 'IDAT')
            data.push(body);
        else if (type === 'IEND')
            break;
        offset += 12 + length;
    }
    const channels = ChannelsOf[header?.colour];
    if (!header || header.depth !== 8 || !channels || header.interlace !== 0)
        throw new Error(`${what}: only 8-bit, non-interlaced grey, RGB or RGBA PNG is read here (${JSON.stringify(header)})`);
    const raw = inflateSync(Buffer.concat(data));
    const stride = header.width * channels;
    const pixels = Buffer.alloc(stride * header.height);
    for (let y = 0; y < header.height; ++y) {
        const filter = raw[y * (stride + 1)];
        const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        for (let x = 0; x < stride; ++x) {
            const left = x >= channels ? pixels[y * stride + x - channels] : 0;
            const up = y > 0 ? pixels[(y - 1) * stride + x] : 0;
            const upLeft = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
            const predicted = [0, left, up, (left + up) >> 1, paeth(left, up, upLeft)][filter];
            if (predicted === undefined)
                throw new Error(`${what}: unknown PNG filter ${filter}`);
            pixels[y * stride + x] = (line[x] + predicted) & 0xff;
        }
    }
    return {
        width: header.width,
        height: header.height,
        pixel(x, y) {
            const at = y * stride + x * channels;
            return channels < 3 ? [pixels[at], pixels[at], pixels[at]] : [pixels[at], pixels[at + 1], pixels[at + 2]];
        },
        alpha(x, y) {
            const at = y * stride + x * channels;
            return channels === 2 || channels === 4 ? pixels[at + channels - 1] : 255;
        },
    };
}
