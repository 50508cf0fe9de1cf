#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Decodes the code point at s[i] and advances i.
uint32_t NextCodePoint(const std::string& s, size_t& i) {
    const auto c = static_cast<unsigned char>(s[i]);
    int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    uint32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < n && i + k < s.size(); ++k) {
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    i = std::min(s.size(), i + n);
    return cp;
}

// Characters between which a line may break without a space. Korean separates its words by
// spaces, so Hangul wraps like Latin text and is not among them.
bool IsCjk(uint32_t cp) {
    const bool hangulJamo = cp >= 0x3130 && cp <= 0x318F;
    return (cp >= 0x3000 && cp <= 0x9FFF && !hangulJamo) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFF00 && cp <= 0xFFEF);
}

// Pieces that may not be split: words with their trailing spaces, single CJK characters.
std::vector<std::string> Tokens(const std::string& para) {
    std::vector<std::string> out;
    std::string cur;
    size_t i = 0;
    while (i < para.size()) {
        const size_t start = i;
        const uint32_t cp = NextCodePoint(para, i);
        const std::string ch = para.substr(start, i - start);
        if (IsCjk(cp)) {
            // Closing punctuation stays with the character before it.
            const bool closing = cp == 0x3001 || cp == 0x3002 || cp == 0xFF0C || cp == 0xFF01 ||
                                 cp == 0xFF1F || cp == 0xFF09 || cp == 0x300D;
            if (closing && !out.empty() && cur.empty()) {
                out.back() += ch;
                continue;
            }
            if (!cur.empty()) {
                out.push_back(cur);
                cur.clear();
            }
            out.push_back(ch);
        } else if (cp == ' ') {
            cur += ch;
            out.push_back(cur);
            cur.clear();
        } else {
            cur += ch;
        }
    }
    if (!cur.empty()) {
        out.push_back(cur);
    }
    return out;
}

std::string TrimRight(std::string s) {
    while (!s.empty() && s.back() == ' ') {
        s.pop_back();
    }
    return s;
}

TextLayoutResult LayoutAt(TextRasterizer& r, const TextLayoutInput& in, int size) {
    TextLayoutResult res;
    FontKey font = in.font;
    font.pixelSize = size;
    res.pixelSize = size;
    res.lineSkip = std::max(1, static_cast<int>(std::lround(r.LineSkip(font) * in.lineSpacing)));
    size_t start = 0;
    while (start <= in.text.size()) {
        size_t nl = in.text.find('\n', start);
        if (nl == std::string::npos) {
            nl = in.text.size();
        }
        const std::string para = in.text.substr(start, nl - start);
        start = nl + 1;
        if (!in.wrap) {
            res.lines.push_back(para);
        } else {
            std::string line;
            for (const std::string& tok : Tokens(para)) {
                const std::string candidate = line + tok;
                if (!line.empty() && r.MeasureWidth(font, TrimRight(candidate)) > in.boxWidth) {
                    res.lines.push_back(TrimRight(line));
                    line = tok;
                } else {
                    line = candidate;
                }
            }
            res.lines.push_back(TrimRight(line));
        }
        if (nl == in.text.size()) {
            break;
        }
    }
    for (const std::string& l : res.lines) {
        const int w = l.empty() ? 0 : r.MeasureWidth(font, l);
        res.widths.push_back(w);
        if (w > in.boxWidth + 0.5f) {
            res.fits = false;
        }
    }
    if (float(res.lineSkip) * res.lines.size() > in.boxHeight + 0.5f) {
        res.fits = false;
    }
    return res;
}

}  // namespace

TextLayoutResult LayoutText(TextRasterizer& r, const TextLayoutInput& in) {
    const int top = std::max(1, in.font.pixelSize);
    TextLayoutResult res = LayoutAt(r, in, top);
    if (!in.bestFit || res.fits) {
        return res;
    }
    // Largest size that fits, by bisection between minSize and the wanted size.
    int lo = std::max(1, std::min(in.minSize, top)), hi = top - 1;
    TextLayoutResult best = LayoutAt(r, in, lo);
    if (!best.fits) {
        return best;
    }
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        TextLayoutResult m = LayoutAt(r, in, mid);
        if (m.fits) {
            lo = mid;
            best = std::move(m);
        } else {
            hi = mid - 1;
        }
    }
    return best;
}

std::vector<size_t> LineStarts(const std::string& text, const TextLayoutResult& layout) {
    std::vector<size_t> starts;
    size_t cursor = 0;
    for (const std::string& line : layout.lines) {
        const size_t at = line.empty() ? cursor : text.find(line, cursor);
        if (at == std::string::npos) {
            return {};
        }
        starts.push_back(at);
        cursor = at + line.size();
    }
    return starts;
}

}  // namespace platform
