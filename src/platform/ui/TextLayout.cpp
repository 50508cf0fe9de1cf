#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "platform/ui/LineBreaks.h"

namespace platform {
namespace {

std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && s.back() == ' ') {
        s.remove_suffix(1);
    }
    return s;
}

// Breaks one paragraph into lines: each line takes the furthest break of the best rank that
// fits, where a break inside a katakana word beats a good break that leaves the line less than
// half full, and a Chinese or Japanese clause's end beats a later break if the line stays at
// least half full. When the last line comes out short (under a third of the box, or a lone word
// under half), the lines are evened out: text that breaks at spaces takes the narrowest box that
// keeps their number and the rank of their breaks; then the last two lines are balanced if the
// last is still short.
class ParagraphBreaker {
public:
    ParagraphBreaker(TextRasterizer& r, const FontKey& font, float boxWidth, bool balance)
        : r_(r), font_(font), box_(boxWidth), balance_(balance) {}

    void Break(std::string_view para, std::vector<std::string>& lines) {
        FindBreaks(para, breaks_);
        breaks_.push_back({static_cast<uint32_t>(para.size()), BreakRank::Good});
        para_ = para;
        MeasurePieces();
        const BreakRank worst = Fill(box_);
        if (balance_ && starts_.size() >= 3 && LastIsShort()) {
            if (BreaksAtSpacesOnly()) {
                FillNarrowest(worst);
            }
            if (LastIsShort()) {
                BalanceLastTwo();
            }
        }
        if (starts_.size() == 1) {
            lines.emplace_back();
        }
        for (size_t i = 0; i + 1 < starts_.size(); ++i) {
            lines.emplace_back(Line(starts_[i], starts_[i + 1]));
        }
    }

private:
    // Greedy lines in a box `width` wide; returns the worst rank of their breaks.
    BreakRank Fill(float width) {
        width_ = width;
        overflows_ = false;
        starts_.assign(1, 0);
        ranks_.clear();
        BreakRank worst = BreakRank::Good;
        size_t next = 0;  // the first break after the current line's start
        while (starts_.back() < para_.size()) {
            const size_t chosen = ChooseBreak(next);
            starts_.push_back(breaks_[chosen].pos);
            ranks_.push_back(breaks_[chosen].rank);
            worst = std::max(worst, breaks_[chosen].rank);
            next = chosen + 1;
        }
        return worst;
    }

    // Chinese and Japanese break between characters, where a narrower box splits words.
    bool BreaksAtSpacesOnly() const {
        return std::all_of(breaks_.begin(), breaks_.end() - 1,
                           [&](const BreakPoint& b) { return para_[b.pos - 1] == ' '; });
    }

    // Refills the lines into the narrowest box that keeps their number and breaks no worse
    // than `worst`. No box narrower than the text's width shared out over the lines does.
    void FillNarrowest(BreakRank worst) {
        const size_t count = starts_.size();
        const float shared = float(Width(0, para_.size())) / float(count - 1);
        float lo = std::max(box_ / 2, shared - 1), hi = box_;  // hi keeps the lines, lo may not
        kept_ = starts_;
        keptRanks_ = ranks_;
        for (int step = 0; step < 4; ++step) {
            const float mid = (lo + hi) / 2;
            if (Fill(mid) <= worst && starts_.size() == count && !overflows_) {
                hi = mid;
                kept_ = starts_;
                keptRanks_ = ranks_;
            } else {
                lo = mid;
            }
        }
        starts_ = kept_;
        ranks_ = keptRanks_;
    }

    bool LastIsShort() const {
        const size_t n = starts_.size();
        const size_t split = starts_[n - 2], to = starts_[n - 1];
        bool loneWord = true;
        for (const BreakPoint& b : breaks_) {
            loneWord = loneWord && !(b.pos > split && b.pos < to && b.rank != BreakRank::Bad);
        }
        const int last = Width(split, to);
        return last * 3 < box_ || (loneWord && last * 2 < box_);
    }

    std::string_view Line(size_t from, size_t to) const {
        return TrimRight(para_.substr(from, to - from));
    }
    int Width(size_t from, size_t to) const {
        if (!ends_.empty()) {
            return PiecesWidth(from, to);
        }
        const std::string_view l = Line(from, to);
        return l.empty() ? 0 : r_.MeasureWidth(font_, l);
    }

    // Chinese and Japanese (without spaces) are shaped slowly and have no kerning between
    // characters: each piece between two breaks is measured once, and a line is about as wide
    // as its pieces together, within a pixel a piece for the rounding of each measurement.
    // Only a line that close to the box is measured whole (Fits).
    void MeasurePieces() {
        ends_.clear();
        widths_.clear();
        if (BreaksAtSpacesOnly() || para_.find(' ') != std::string_view::npos) {
            return;
        }
        size_t from = 0;
        int sum = 0;
        widths_.push_back(0);
        for (const BreakPoint& b : breaks_) {
            ends_.push_back(b.pos);
            sum += r_.MeasureWidth(font_, para_.substr(from, b.pos - from));
            widths_.push_back(sum);
            from = b.pos;
        }
    }
    size_t PieceIndex(size_t pos) const {
        return pos == 0 ? 0
                        : static_cast<size_t>(std::lower_bound(ends_.begin(), ends_.end(), pos) -
                                              ends_.begin()) +
                              1;
    }
    int PiecesWidth(size_t from, size_t to) const {
        return widths_[PieceIndex(to)] - widths_[PieceIndex(from)];
    }
    // Whether the line from..to fits the box being filled.
    bool Fits(size_t from, size_t to) const {
        if (ends_.empty()) {
            return Width(from, to) <= width_;
        }
        const int pieces = static_cast<int>(PieceIndex(to) - PieceIndex(from));
        const int about = PiecesWidth(from, to);
        if (float(about + pieces) <= width_) {
            return true;
        }
        if (float(about - pieces) > width_) {
            return false;
        }
        const std::string_view l = Line(from, to);
        return float(l.empty() ? 0 : r_.MeasureWidth(font_, l)) <= width_;
    }

    // Widths grow with the line, so the furthest break that fits is found by a search that
    // doubles its step until a break overflows, then bisects; no measured piece is much longer
    // than a line.
    size_t ChooseBreak(size_t first) {
        const size_t start = starts_.back();
        size_t lo = first, hi = breaks_.size();  // breaks before lo fit, from hi on none does
        for (size_t step = 1; lo < hi; step *= 2) {
            const size_t probe = std::min(hi, lo + step) - 1;
            if (!Fits(start, breaks_[probe].pos)) {
                hi = probe;
                break;
            }
            lo = probe + 1;
        }
        while (lo < hi) {
            const size_t mid = (lo + hi) / 2;
            if (Fits(start, breaks_[mid].pos)) {
                lo = mid + 1;
            } else {
                hi = mid;
            }
        }
        constexpr size_t kNone = SIZE_MAX;
        size_t best[3] = {kNone, kNone, kNone};
        for (size_t b = lo; b-- > first;) {
            size_t& slot = best[static_cast<size_t>(breaks_[b].rank)];
            slot = slot == kNone ? b : slot;
        }
        if (best[0] != kNone && (best[1] == kNone || best[1] < best[0] ||
                                 Width(start, breaks_[best[0]].pos) * 2 >= width_)) {
            return AtClauseEnd(first, best[0]);
        }
        if (best[1] != kNone) {
            return best[1];
        }
        if (best[2] != kNone) {
            return best[2];
        }
        // Nothing fits: the line overflows anyway, so it overflows up to a sound break.
        overflows_ = true;
        for (size_t b = first; b < breaks_.size(); ++b) {
            if (breaks_[b].rank != BreakRank::Bad) {
                return b;
            }
        }
        return first;
    }

    // A Chinese or Japanese line rather ends at a clause's end than splits the word after it
    // ("ごは/んを"), when that still fills half the line.
    size_t AtClauseEnd(size_t first, size_t chosen) const {
        if (breaks_[chosen].afterClause || chosen + 1 == breaks_.size()) {
            return chosen;  // at a clause's end already, or the rest fits
        }
        const size_t start = starts_.back();
        for (size_t b = chosen; b-- > first;) {
            if (breaks_[b].afterClause && breaks_[b].rank == BreakRank::Good) {
                return Width(start, breaks_[b].pos) * 2 >= width_ ? b : chosen;
            }
        }
        return chosen;
    }

    void BalanceLastTwo() {
        const size_t n = starts_.size();
        const size_t from = starts_[n - 3], split = starts_[n - 2], to = starts_[n - 1];
        // The splits no worse than the one taken; the first line grows and the second shrinks
        // along them, so the most even split is where they cross.
        const BreakRank worst = ranks_[n - 3];
        splits_.clear();
        for (const BreakPoint& b : breaks_) {
            if (b.pos > from && b.pos <= split && b.rank <= worst) {
                splits_.push_back(b.pos);
            }
        }
        size_t lo = 0, hi = splits_.size() - 1;
        while (lo < hi) {
            const size_t mid = (lo + hi) / 2;
            if (Width(from, splits_[mid]) >= Width(splits_[mid], to)) {
                hi = mid;
            } else {
                lo = mid + 1;
            }
        }
        const auto wider = [&](size_t k) {
            return std::max(Width(from, splits_[k]), Width(splits_[k], to));
        };
        starts_[n - 2] = lo > 0 && wider(lo - 1) <= wider(lo) ? splits_[lo - 1] : splits_[lo];
    }

    TextRasterizer& r_;
    FontKey font_;
    float box_;
    float width_ = 0;         // the box the lines are filled into
    bool overflows_ = false;  // a line of the last fill is wider than width_
    bool balance_;
    std::string_view para_;
    std::vector<BreakPoint> breaks_;
    std::vector<size_t> starts_;
    std::vector<size_t> splits_;
    std::vector<BreakRank> ranks_;
    std::vector<size_t> kept_;  // the narrowest fill that keeps the lines
    std::vector<BreakRank> keptRanks_;
    std::vector<size_t> ends_;  // with measured pieces: where each ends (the breaks)
    std::vector<int> widths_;   // and the width of the paragraph up to each, from 0
};

TextLayoutResult LayoutAt(TextRasterizer& r, const TextLayoutInput& in, int size, bool balance) {
    TextLayoutResult res;
    FontKey font = in.font;
    font.pixelSize = size;
    res.pixelSize = size;
    res.lineSkip = std::max(1, static_cast<int>(std::lround(r.LineSkip(font) * in.lineSpacing)));
    ParagraphBreaker breaker(r, font, in.boxWidth, balance);
    size_t start = 0;
    while (start <= in.text.size()) {
        size_t nl = in.text.find('\n', start);
        if (nl == std::string::npos) {
            nl = in.text.size();
        }
        const std::string_view para = std::string_view(in.text).substr(start, nl - start);
        start = nl + 1;
        if (!in.wrap) {
            res.lines.emplace_back(para);
        } else {
            breaker.Break(para, res.lines);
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
    TextLayoutResult res = LayoutAt(r, in, top, true);
    if (!in.bestFit || res.fits) {
        return res;
    }
    // Largest size that fits, by bisection between minSize and the wanted size. Balancing the
    // last two lines changes neither the line count nor the fit, so only the size taken is
    // balanced.
    int lo = std::max(1, std::min(in.minSize, top)), hi = top - 1;
    if (LayoutAt(r, in, lo, false).fits) {
        while (lo < hi) {
            const int mid = (lo + hi + 1) / 2;
            if (LayoutAt(r, in, mid, false).fits) {
                lo = mid;
            } else {
                hi = mid - 1;
            }
        }
    }
    return LayoutAt(r, in, lo, true);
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
