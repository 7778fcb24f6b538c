// The update feed read strictly, the addresses the updater may use, the names it saves under,
// and when a build has an update check at all.
#include <gtest/gtest.h>

#include "OrvellaApp/update/AppUpdaterModel.h"
#include "OrvellaApp/update/Appcast.h"
#include "OrvellaApp/update/UpdateInstaller.h"
#include "UpdateRig.h"

using namespace orvel;
using namespace orvel::testing;

namespace {

const QByteArray signature = QByteArray(64, 'S').toBase64();
const QUrl archive(QStringLiteral("https://updates.example.org/Orvella-x86_64.AppImage"));

QByteArray item(const QString& version, const QString& enclosure) {
    return QStringLiteral("<item><sparkle:version>%1</sparkle:version><enclosure %2/></item>")
        .arg(version, enclosure)
        .toUtf8();
}

QByteArray channel(const QByteArray& items) {
    return "<rss version=\"2.0\" xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\"><channel>" +
           items + "</channel></rss>";
}

QString enclosure(const QString& url, const QString& length, const QByteArray& edSignature) {
    return QStringLiteral("url=\"%1\" length=\"%2\" sparkle:edSignature=\"%3\"")
        .arg(url, length, QString::fromLatin1(edSignature));
}

const QString goodEnclosure = enclosure(archive.toString(), QStringLiteral("1000"), signature);

}  // namespace

TEST(Appcast, ReadsEveryItemAndOffersTheNewestNewerVersion) {
    const QByteArray document = channel(
        item(QStringLiteral("1.3.9"), goodEnclosure) + item(QStringLiteral("1.10"), goodEnclosure) +
        "<item><title>2</title><description>  Line one\nLine two  </description><enclosure " +
        (goodEnclosure + QStringLiteral(" sparkle:version=\"1.9.1\" sparkle:shortVersionString=\"1.9 beta\"")).toUtf8() +
        "/></item>");
    const auto items = appcast::parse(document.toStdString(), {});
    ASSERT_TRUE(items) << items.error().describe();
    ASSERT_EQ(items->size(), 3u);
    // The version may sit on the enclosure, as an attribute, with a text to show of its own.
    EXPECT_EQ((*items)[2].version, QStringLiteral("1.9.1"));
    EXPECT_EQ((*items)[2].displayVersion, QStringLiteral("1.9 beta"));
    EXPECT_EQ((*items)[2].notes, QStringLiteral("Line one\nLine two"));
    EXPECT_EQ((*items)[0].archiveLength, 1000);
    EXPECT_EQ((*items)[0].signature, QByteArray(64, 'S'));

    struct Case {
        const char* running;
        const char* offered;  // "" for none
    };
    const Case cases[] = {{"1.3.2", "1.10"}, {"1.9.9", "1.10"}, {"1.10.0", ""}, {"2", ""}};
    for (const Case& c : cases) {
        const auto offered = appcast::newestUpdate(*items, QString::fromLatin1(c.running));
        EXPECT_EQ(offered ? offered->version : QString(), QString::fromLatin1(c.offered)) << c.running;
    }
}

TEST(Appcast, RefusesAFeedWithAnyMalformedItem) {
    struct Case {
        const char* what;
        QByteArray document;
        UpdateError::Kind kind = UpdateError::Kind::malformedFeed;
    };
    // A feed of one item at version 2.0 whose enclosure has these attributes.
    const auto offering = [](const QString& url, const char* length, const QByteArray& edSignature = signature) {
        return channel(item(QStringLiteral("2.0"), enclosure(url, QString::fromLatin1(length), edSignature)));
    };
    const QString https = archive.toString();
    const Case cases[] = {
        {"not RSS", "<feed/>"},
        {"not XML", "<rss><channel>"},
        {"entity definitions", "<!DOCTYPE rss [<!ENTITY a \"aaaa\">]><rss><channel/></rss>"},
        {"no enclosure", channel("<item><sparkle:version>2.0</sparkle:version></item>")},
        {"two enclosures", channel("<item><sparkle:version>2.0</sparkle:version><enclosure " + goodEnclosure.toUtf8() +
                                   "/><enclosure " + goodEnclosure.toUtf8() + "/></item>")},
        {"no version", channel("<item><enclosure " + goodEnclosure.toUtf8() + "/></item>")},
        {"a version that is not a dotted number", channel(item(QStringLiteral("2.0-beta"), goodEnclosure))},
        {"an empty version part", channel(item(QStringLiteral("2..0"), goodEnclosure))},
        {"a plain-http archive", offering(QStringLiteral("http://updates.example.org/Orvella.AppImage"), "10")},
        {"a relative archive address", offering(QStringLiteral("/a.AppImage"), "10")},
        {"a zero length", offering(https, "0")},
        {"a length with trailing text", offering(https, "10kB")},
        {"a length past the absolute limit", offering(https, "99999999999")},
        {"a signature of the wrong size", offering(https, "10", QByteArray(32, 'S').toBase64())},
        {"a signature that is not base64", offering(https, "10", QByteArray(88, '*'))},
        {"more than the feed limit", channel(QByteArray(1024 * 1024, ' ')), UpdateError::Kind::feedTooLarge},
    };
    for (const Case& c : cases) {
        const auto parsed = appcast::parse(c.document.toStdString(), {});
        ASSERT_FALSE(parsed) << c.what;
        EXPECT_EQ(parsed.error().kind, c.kind) << c.what << ": " << parsed.error().describe();
    }
}

TEST(UpdateAddressPolicy, OnlyHttpsUnlessTheTestSwitchAllowsLoopback) {
    struct Case {
        const char* url;
        bool shipped;
        bool testing;
    };
    const Case cases[] = {
        {"https://updates.example.org/appcast.xml", true, true},
        {"http://updates.example.org/appcast.xml", false, false},
        {"http://127.0.0.1:8080/appcast.xml", false, true},
        {"http://127.0.0.2:8080/appcast.xml", false, false},
        {"https://user:secret@updates.example.org/appcast.xml", false, false},
        {"file:///tmp/appcast.xml", false, false},
        {"ftp://updates.example.org/appcast.xml", false, false},
    };
    for (const Case& c : cases) {
        const QUrl url(QString::fromLatin1(c.url));
        EXPECT_EQ(UpdateAddressPolicy{}.allows(url), c.shipped) << c.url;
        EXPECT_EQ(UpdateAddressPolicy{.allowLoopbackHttp = true}.allows(url), c.testing) << c.url;
    }
}

TEST(UpdateInstaller, SavesUnderASafeName) {
    struct Case {
        const char* server;
        const char* saved;
    };
    const Case cases[] = {
        {"Orvella-1.4.0-x86_64.AppImage", "Orvella-1.4.0-x86_64.AppImage"},
        {"..", "Orvella-update"},
        {".hidden", "hidden"},
        {"a b/../c", "ab..c"},
        {"", "Orvella-update"},
    };
    for (const Case& c : cases) EXPECT_EQ(updateInstaller::safeFileName(c.server), c.saved) << c.server;
}

TEST(AppUpdaterFactory, AnUpdateCheckNeedsAUsableFeedAndKey) {
    UpdateRig rig;
    struct Case {
        const char* what;
        std::function<void(UpdateSettings&)> change;
        bool made;
    };
    const Case cases[] = {
        {"both set", [](UpdateSettings&) {}, true},
        {"both empty", [](UpdateSettings& s) { s.feedUrl.clear();
             s.publicKey.clear(); }, false},
        {"no key", [](UpdateSettings& s) { s.publicKey.clear(); }, false},
        {"no feed", [](UpdateSettings& s) { s.feedUrl.clear(); }, false},
        {"a key of the wrong size", [](UpdateSettings& s) { s.publicKey = QString::fromLatin1(QByteArray(31, 'k').toBase64()); }, false},
        {"a plain-http feed in the shipped configuration", [](UpdateSettings& s) { s.addresses = {}; }, false},
    };
    for (const Case& c : cases) {
        UpdateSettings settings = rig.settings();
        c.change(settings);
        const auto model = makeAppUpdater(settings, UpdateHost{.clock = rig.clock, .target = {}, .reveal = {},
                                                               .session = rig.session});
        EXPECT_EQ(model != nullptr, c.made) << c.what;
        if (model) {
            EXPECT_TRUE(model->canCheckForUpdates()) << c.what;
        }
    }
    // This build's own settings, set in no test configuration, make no update check.
    EXPECT_EQ(makeAppUpdater(UpdateSettings::fromBuild(),
                             UpdateHost{.clock = rig.clock, .target = {}, .reveal = {}, .session = rig.session}),
              nullptr);
}
