/*
 * Keeps one process-wide text rasteriser in a function-local slot, created on first use, beside an
 * atomic language number that threads can set and read without a lock.
 */
#include "platform/render/TextRasterizer.h"

#include <atomic>

#include "platform/BackendSlot.h"

namespace platform {
namespace {
BackendSlot<TextRasterizer>& Slot() {
    static BackendSlot<TextRasterizer> slot;
    return slot;
}
std::atomic<int> g_language{0};
}  // namespace

void TextRasterizer::Install(std::shared_ptr<TextRasterizer> r) {
    Slot().Set(std::move(r));
}
std::shared_ptr<TextRasterizer> TextRasterizer::Get() {
    return Slot().Get();
}

void SetTextLanguage(int languageNumber) {
    g_language = languageNumber;
}
int TextLanguage() {
    return g_language;
}

}  // namespace platform
