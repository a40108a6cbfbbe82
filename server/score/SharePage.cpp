/*
 * Builds the whole page as one string, using the same title, description and picture for the
 * visible card and for the Open Graph tags that link previews read.
 */
#include "server/score/SharePage.h"

#include "server/protocol/NameRule.h"
#include "server/score/HtmlText.h"

namespace qv::score {

std::string RenderSharePage(const SharePageText& page) {
    // A name can have nothing visible left in it, and the sentences below would then begin with a
    // gap.
    std::string shown = protocol::VisibleText(page.sharerName);
    if (shown.empty()) shown = "A player";
    // Having no score differs from a score of 0: a stored 0 still gives "A player scored 0 in
    // Quorvane", while none gives the "plays" wording.
    const std::string score = page.score ? std::to_string(*page.score) : std::string();
    // Sentences are put together from the raw name and escaped once as a whole. Building them from
    // the escaped `name` would escape an ampersand in it twice.
    const std::string title = HtmlEscape(page.score ? shown + " scored " + score + " in Quorvane"
                                                    : shown + " plays Quorvane");
    const std::string description = HtmlEscape(page.score ? "Run the rails and beat " + score + "!"
                                                          : "Run the rails with " + shown + "!");
    const std::string picture = HtmlEscape(page.pictureUrl), link = HtmlEscape(page.playUrl),
                      name = HtmlEscape(shown), url = HtmlEscape(page.pageUrl);
    // Each raw piece ends at the first closing parenthesis followed by a double quote, so new
    // markup or CSS must not contain that pair. Only escaped values may be joined in between, as
    // they land both in text and inside quoted attributes.
    std::string html = R"(<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>)" + title + R"(</title>
<meta property="og:type" content="website">
<meta property="og:title" content=")" +
                       title + R"(">
<meta property="og:description" content=")" +
                       description + R"(">
<meta property="og:image" content=")" +
                       picture + R"(">
<meta property="og:url" content=")" +
                       url + R"(">
<style>
body{margin:0;min-height:100vh;display:flex;align-items:center;justify-content:center;
font-family:"DejaVu Sans",sans-serif;background:linear-gradient(160deg,#1d3b8f,#3fa9f5 55%,#ffd34e);}
.card{width:min(420px,90vw);background:#fff;border-radius:22px;overflow:hidden;
box-shadow:0 18px 40px rgba(0,0,0,.35);text-align:center}
.top{background:#ff8a1f;padding:26px 20px 18px;color:#fff}
.top img{width:128px;height:128px;border-radius:26px;border:5px solid #fff;background:#fff}
h1{margin:14px 0 0;font-size:30px;letter-spacing:1px;text-shadow:0 3px 0 rgba(0,0,0,.25)}
.who{padding:18px 24px 0;color:#2b3a55;font-weight:bold;font-size:17px}
p{padding:8px 26px 4px;margin:0;color:#44506a;font-size:16px;line-height:1.45}
a.play{display:inline-block;margin:18px 0 26px;padding:14px 44px;border-radius:40px;
background:#39b54a;color:#fff;font-size:20px;font-weight:bold;text-decoration:none;
box-shadow:0 5px 0 #24812f}
</style></head><body><div class="card">
<div class="top"><img src=")" +
                       picture + R"(" alt=""><h1>)" + title + R"(</h1></div>
<div class="who">)" + name +
                       R"( shared this game</div>
<p>)" + description + R"(</p>
<a class="play" href=")" +
                       link + R"(">PLAY NOW</a>
</div></body></html>
)";
    return html;
}

}  // namespace qv::score
