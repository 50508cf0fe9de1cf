/*
 * Gives the text rasteriser fonts that are downloaded only when they are asked for. The returned
 * set of functions pairs a presence check with one that starts a background download. A finished
 * download lands in Emscripten's file system under the path asked for, and that is where the next
 * presence check finds it.
 */
#include "platform/web/WebFonts.h"

#include <emscripten.h>

#include <set>
#include <string>

#include "platform/Files.h"

namespace platform::web {
namespace {

// Starts fetching url into path unless a fetch of it is under way; a failed one is tried again
// after a few seconds (a phone may be between networks).
void Fetch(const std::string& path, const std::string& url) {
    EM_ASM(
        {
            var path = UTF8ToString($0);
            var url = UTF8ToString($1);
            var fonts = Module.quibbleFonts || (Module.quibbleFonts = {});
            var f = fonts[path];
            if (f && (f.loading || Date.now() < f.retryAt))
                return;
            fonts[path] = {loading : true};
            fetch(Module.locateFile ? Module.locateFile(url) : url)
                .then(function(r) {
                    // fetch resolves even for a 404, so without this throw the error page's body
                    // would be saved as the font.
                    if (!r.ok)
                        throw new Error('HTTP ' + r.status);
                    return r.arrayBuffer();
                })
                .then(function(body) {
                    FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
                    FS.writeFile(path, new Uint8Array(body));
                    fonts[path] = {done : true};
                })
                .catch(function(e) {
                    console.error('quibble: fetching ' + url + ' failed (' + e + ')');
                    fonts[path] = {retryAt : Date.now() + 5000};
                });
        },
        path.c_str(), url.c_str());
}

// Only a hit is remembered: a missing face may land at any moment, so it is looked up again on
// each call.
bool Here(const std::string& path) {
    static std::set<std::string> here;
    if (here.count(path)) {
        return true;
    }
    if (FileExists(path)) {
        here.insert(path);
        return true;
    }
    return false;
}

void FetchFace(const std::string& path) {
    // "/data/a.otf" gives "fonts/a.otf". Without a slash, npos + 1 wraps to 0 and the whole path
    // is kept.
    Fetch(path, "fonts/" + path.substr(path.rfind('/') + 1));
}

}  // namespace

sdl::FontFiles FetchedFontFiles() {
    return {sdl::SplitFontPath, Here, FetchFace, sdl::NamesFontPath};
}

}  // namespace platform::web
