/*
 * Serves the privacy policy as one complete HTML page per language, built from a constant table
 * compiled into the program. The request's lang parameter is matched against the table's short
 * codes, and the entry found supplies the page's language attribute, title and paragraphs; a
 * missing or unknown code ends at the first entry, English. The request text is used for that
 * lookup alone and is not written into the page. Adding a left-to-right language takes one new
 * table entry, since the lookup and the row of language links both walk the table.
 */
#include "server/score/PrivacyPolicy.h"

#include <array>

#include "server/protocol/ScoreProtocol.h"
#include "server/score/HtmlText.h"
#include "server/score/http/HttpRouter.h"

namespace qv::score {

namespace {

// One language's page. It holds two codes because the game's are not language tags: Arabic is SA
// to the game but ar in HTML, Japanese is JP and ja, Chinese is CN and zh. The pointers refer to
// string literals, so nothing here is owned or freed.
struct Policy {
    const char* code;  // the game's short language code
    const char* html;  // the HTML lang attribute
    const char* title;
    // Each entry must fill all five. Adjacent literals join into one string, so only the commas
    // divide the paragraphs: a dropped comma would merge two of them and leave the last pointer
    // null, which the rendering loop would then hand to HtmlEscape.
    std::array<const char*, 5> paragraphs;
};

// What is kept, where, why, for how long, and how to have it removed.
const Policy kPolicies[] = {
    {"EN",
     "en",
     "Privacy policy",
     {"Quorvane keeps your progress (coins, best score, characters, settings) on your own device, "
      "in the game's data directory.",
      "When the game posts a score, this server stores a random device identifier, the name you "
      "play under, your best score, your race results and, if you allowed it, your country. "
      "These make the leaderboards.",
      "If you log in to play with friends, the server keeps your first name, the picture you "
      "chose and your friend list. Videos are uploaded only when you tap Share.",
      "Nothing is sold or passed to advertisers; the house advertisements in the game use no "
      "personal data.",
      "To have your scores, account or videos removed, write to the operator of this server; "
      "deleting the game's data directory removes everything kept on your device."}},
    {"RU",
     "ru",
     "Политика конфиденциальности",
     {"Quorvane хранит ваш прогресс (монеты, рекорд, персонажей, настройки) на вашем "
      "устройстве, в папке данных игры.",
      "Когда игра отправляет результат, этот сервер сохраняет случайный идентификатор "
      "устройства, ваше игровое имя, лучший результат, итоги гонок и, если вы разрешили, вашу "
      "страну. Из них строятся таблицы рекордов.",
      "Если вы входите, чтобы играть с друзьями, сервер хранит ваше имя, выбранную картинку и "
      "список друзей. Видео загружается только когда вы нажимаете «Поделиться».",
      "Ничего не продаётся и не передаётся рекламодателям; собственная реклама игры не "
      "использует личные данные.",
      "Чтобы удалить ваши результаты, аккаунт или видео, напишите владельцу этого сервера; "
      "удаление папки данных игры стирает всё, что хранится на устройстве."}},
    {"FR",
     "fr",
     "Politique de confidentialité",
     {"Quorvane garde votre progression (pièces, meilleur score, personnages, réglages) sur "
      "votre appareil, dans le dossier de données du jeu.",
      "Quand le jeu envoie un score, ce serveur enregistre un identifiant d'appareil aléatoire, "
      "votre nom de joueur, votre meilleur score, vos résultats de course et, si vous l'avez "
      "permis, votre pays. Ils forment les classements.",
      "Si vous vous connectez pour jouer avec vos amis, le serveur garde votre prénom, l'image "
      "choisie et votre liste d'amis. Les vidéos ne sont envoyées que si vous touchez Partager.",
      "Rien n'est vendu ni transmis à des annonceurs ; les publicités maison du jeu n'utilisent "
      "aucune donnée personnelle.",
      "Pour faire effacer vos scores, votre compte ou vos vidéos, écrivez à l'exploitant de ce "
      "serveur ; supprimer le dossier de données du jeu efface tout ce qui est sur l'appareil."}},
    {"DE",
     "de",
     "Datenschutzerklärung",
     {"Quorvane speichert deinen Fortschritt (Münzen, Bestpunktzahl, Figuren, Einstellungen) "
      "auf deinem Gerät, im Datenordner des Spiels.",
      "Wenn das Spiel eine Punktzahl sendet, speichert dieser Server eine zufällige "
      "Gerätekennung, deinen Spielernamen, deine Bestpunktzahl, deine Rennergebnisse und, wenn "
      "du es erlaubt hast, dein Land. Daraus entstehen die Bestenlisten.",
      "Wenn du dich anmeldest, um mit Freunden zu spielen, speichert der Server deinen Vornamen, "
      "dein gewähltes Bild und deine Freundesliste. Videos werden nur hochgeladen, wenn du auf "
      "Teilen tippst.",
      "Nichts wird verkauft oder an Werbetreibende weitergegeben; die Eigenwerbung im Spiel "
      "nutzt keine persönlichen Daten.",
      "Um Punktzahlen, Konto oder Videos löschen zu lassen, schreibe dem Betreiber dieses "
      "Servers; wer den Datenordner des Spiels löscht, entfernt alles auf dem Gerät."}},
    {"ES",
     "es",
     "Política de privacidad",
     {"Quorvane guarda tu progreso (monedas, mejor puntuación, personajes, ajustes) en tu "
      "dispositivo, en la carpeta de datos del juego.",
      "Cuando el juego envía una puntuación, este servidor guarda un identificador de "
      "dispositivo aleatorio, tu nombre de jugador, tu mejor puntuación, tus resultados de "
      "carreras y, si lo permitiste, tu país. Con ellos se forman las clasificaciones.",
      "Si inicias sesión para jugar con amigos, el servidor guarda tu nombre, la imagen elegida "
      "y tu lista de amigos. Los vídeos solo se suben cuando tocas Compartir.",
      "Nada se vende ni se entrega a anunciantes; los anuncios propios del juego no usan datos "
      "personales.",
      "Para borrar tus puntuaciones, tu cuenta o tus vídeos, escribe al responsable de este "
      "servidor; borrar la carpeta de datos del juego elimina todo lo guardado en el "
      "dispositivo."}},
    {"PT",
     "pt",
     "Política de privacidade",
     {"Quorvane guarda o seu progresso (moedas, melhor pontuação, personagens, definições) no "
      "seu dispositivo, na pasta de dados do jogo.",
      "Quando o jogo envia uma pontuação, este servidor guarda um identificador de dispositivo "
      "aleatório, o seu nome de jogador, a melhor pontuação, os resultados das corridas e, se o "
      "permitiu, o seu país. São eles que formam as classificações.",
      "Se entrar para jogar com amigos, o servidor guarda o seu nome, a imagem escolhida e a "
      "lista de amigos. Os vídeos só são enviados quando toca em Partilhar.",
      "Nada é vendido nem entregue a anunciantes; os anúncios próprios do jogo não usam dados "
      "pessoais.",
      "Para apagar as suas pontuações, conta ou vídeos, escreva ao responsável por este "
      "servidor; apagar a pasta de dados do jogo remove tudo o que está no dispositivo."}},
    {"SA",
     "ar",
     "سياسة الخصوصية",
     {"تحفظ Quorvane تقدّمك (العملات وأفضل نتيجة والشخصيات والإعدادات) على جهازك، في مجلد "
      "بيانات اللعبة.",
      "عندما ترسل اللعبة نتيجة، يحفظ هذا الخادم معرّفًا عشوائيًا للجهاز واسم اللاعب وأفضل "
      "نتيجة ونتائج السباقات، وبلدك إذا سمحت بذلك. ومنها تُبنى لوحات الصدارة.",
      "إذا سجّلت الدخول للعب مع الأصدقاء، يحفظ الخادم اسمك الأول والصورة التي اخترتها وقائمة "
      "أصدقائك. لا تُرفع مقاطع الفيديو إلا عندما تضغط مشاركة.",
      "لا يُباع أي شيء ولا يُعطى للمعلنين؛ إعلانات اللعبة الخاصة لا تستخدم أي بيانات شخصية.",
      "لحذف نتائجك أو حسابك أو مقاطع الفيديو، راسل مشغّل هذا الخادم؛ وحذف مجلد بيانات اللعبة "
      "يزيل كل ما هو محفوظ على جهازك."}},
    {"JP",
     "ja",
     "プライバシーポリシー",
     {"Quorvane は進行状況（コイン、ベストスコア、キャラクター、設定）をお使いの端末のゲーム用"
      "データフォルダーに保存します。",
      "ゲームがスコアを送信すると、このサーバーはランダムな端末ID、プレイヤー名、ベストスコア、"
      "レース結果、そして許可された場合は国を保存します。これらでランキングが作られます。",
      "友達と遊ぶためにログインすると、サーバーは名前、選んだ画像、友達リストを保存します。"
      "動画は「シェア」をタップしたときだけアップロードされます。",
      "データを販売したり広告主に渡したりすることはありません。ゲーム内の自社広告は個人データを"
      "使いません。",
      "スコア、アカウント、動画の削除はこのサーバーの運営者に連絡してください。ゲームのデータ"
      "フォルダーを削除すると端末上のデータはすべて消えます。"}},
    {"KR",
     "ko",
     "개인정보 처리방침",
     {"Quorvane은 진행 상황(코인, 최고 점수, 캐릭터, 설정)을 기기의 게임 데이터 폴더에 "
      "저장합니다.",
      "게임이 점수를 보내면 이 서버는 무작위 기기 식별자, 플레이어 이름, 최고 점수, 레이스 "
      "결과와 허용한 경우 국가를 저장합니다. 이것으로 순위표가 만들어집니다.",
      "친구와 함께 하려고 로그인하면 서버는 이름, 선택한 사진, 친구 목록을 저장합니다. "
      "동영상은 공유를 누를 때만 업로드됩니다.",
      "어떤 정보도 판매하거나 광고주에게 넘기지 않습니다. 게임 자체 광고는 개인 정보를 쓰지 "
      "않습니다.",
      "점수, 계정, 동영상 삭제는 이 서버 운영자에게 요청하세요. 게임 데이터 폴더를 지우면 "
      "기기에 저장된 모든 정보가 삭제됩니다."}},
    {"CN",
     "zh",
     "隐私政策",
     {"Quorvane 将你的进度（金币、最高分、角色、设置）保存在你自己设备上的游戏数据文件夹中。",
      "游戏提交分数时，此服务器会保存一个随机设备标识、你的玩家名、最高分、比赛结果，以及在你"
      "允许时的国家。这些数据组成排行榜。",
      "如果你登录与好友一起玩，服务器会保存你的名字、你选择的图片和好友列表。只有在你点击分享时"
      "才会上传视频。",
      "我们不会出售数据，也不会交给广告商；游戏内的自家广告不使用任何个人数据。",
      "如需删除你的分数、账户或视频，请联系此服务器的运营者；删除游戏数据文件夹即可清除设备上"
      "保存的一切。"}},
    {"VN",
     "vi",
     "Chính sách quyền riêng tư",
     {"Quorvane lưu tiến trình của bạn (xu, điểm cao nhất, nhân vật, cài đặt) trên thiết bị của "
      "bạn, trong thư mục dữ liệu của trò chơi.",
      "Khi trò chơi gửi điểm, máy chủ này lưu một mã thiết bị ngẫu nhiên, tên người chơi, điểm "
      "cao nhất, kết quả đua và, nếu bạn cho phép, quốc gia của bạn. Chúng tạo nên bảng xếp "
      "hạng.",
      "Nếu bạn đăng nhập để chơi cùng bạn bè, máy chủ lưu tên, ảnh bạn chọn và danh sách bạn "
      "bè. Video chỉ được tải lên khi bạn chạm Chia sẻ.",
      "Không có gì được bán hay giao cho nhà quảng cáo; quảng cáo riêng của trò chơi không dùng "
      "dữ liệu cá nhân.",
      "Để xóa điểm, tài khoản hoặc video, hãy liên hệ người vận hành máy chủ này; xóa thư mục "
      "dữ liệu của trò chơi sẽ xóa mọi thứ trên thiết bị."}},
};

// Finds the entry by a linear walk, which is enough for eleven languages. The result refers to
// static storage and stays valid for the life of the program.
const Policy& PolicyFor(const std::string& lang) {
    // The match is exact and case-sensitive: RU finds Russian, while ru finds nothing and falls
    // through to English.
    for (const Policy& p : kPolicies)
        if (lang == p.code) return p;
    // English has to stay first in the table, because this fallback goes by position and not by
    // code.
    return kPolicies[0];
}

}  // namespace

// Builds the page in reading order: head, language links, title, paragraphs. Titles and paragraphs
// go through HtmlEscape because they are prose and may hold characters that HTML treats as
// special; the codes go in as they stand, so a new code must hold nothing special to HTML or to a
// query string.
std::string RenderPrivacyPolicy(const std::string& lang) {
    const Policy& p = PolicyFor(lang);
    // Arabic is the one right-to-left language in the table, and dir on the root element turns the
    // whole layout. Another such language would have to be added to this test. p.code becomes a
    // std::string first, since comparing two char pointers would compare addresses.
    const std::string dir = std::string(p.code) == "SA" ? " dir=\"rtl\"" : "";
    // The first literal is wrapped in std::string because + cannot join two char pointers. The
    // charset is declared ahead of the title so that the browser knows the encoding before it
    // meets non-ASCII text.
    std::string html = std::string("<!DOCTYPE html>\n<html lang=\"") + p.html + "\"" + dir +
                       "><head><meta charset=\"utf-8\">"
                       "<meta name=\"viewport\" content=\"width=device-width,initial-scale=1\">"
                       "<title>" +
                       HtmlEscape(p.title) +
                       " - Quorvane</title><link rel=\"stylesheet\" href=\"/style.css\"></head>"
                       "<body><nav>";
    // Every language a link away, each in its own name.
    for (const Policy& other : kPolicies)
        html += std::string("<a href=\"?lang=") + other.code + "\" lang=\"" + other.html + "\">" +
                other.code + "</a>";
    // The links just added hold only a query such as ?lang=FR, which a browser resolves against
    // the current path, so they do not depend on where the page is served.
    html += "</nav><h1>" + HtmlEscape(p.title) + "</h1>\n";
    // Paragraphs come out in table order, so a new language must list its five in the order the
    // others use.
    for (const char* paragraph : p.paragraphs)
        html += "<p class=\"note\">" + HtmlEscape(paragraph) + "</p>\n";
    return html + "</body></html>\n";
}

// The handler captures nothing and works from the constant table, so it needs no set-up before
// requests arrive. It is registered as Inline: it only builds a string and waits for no database.
void AddPrivacyPolicyPage(HttpRouter& router) {
    // The slash is added here because the protocol constant holds the path without one.
    router.Add(
        "GET", std::string("/") + protocol::kPrivacyPolicy,
        [](const HttpRequest& q, HttpResponse& s) {
            const std::string* lang = q.Param("lang");
            s.status = 200;
            // The charset must agree with the page's meta tag and with the UTF-8 of the table;
            // otherwise the Cyrillic, Arabic and East Asian texts would be unreadable.
            s.contentType = "text/html; charset=utf-8";
            s.body = RenderPrivacyPolicy(lang ? *lang : "EN");
            // Caches may keep the page for an hour, so an edited policy can take that long to
            // reach readers. The language is part of the URL, so each one is cached separately.
            s.SetHeader("Cache-Control", "public, max-age=3600");
        },
        kDefaultBodyMax, HttpRun::Inline);
}

}  // namespace qv::score
