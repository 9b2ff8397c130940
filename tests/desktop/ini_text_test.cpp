#include "desktop/ini_text.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <optional>

namespace {

using namespace Qt::Literals::StringLiterals;

constexpr QLatin1String kSection("Settings");

// What QSettings itself reads at Settings/<name> when only a plain text counts.
std::optional<QString> QSettingsText(const QByteArray& ini, const QString& name) {
    static int files = 0;
    const QTemporaryDir folder;
    // A name QSettings has never seen, or it trusts what it read before.
    const QString path = folder.filePath(QString::number(++files) + u".ini"_s);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(ini) != ini.size()) {
        return std::nullopt;
    }
    file.close();
    const QVariant value = QSettings(path, QSettings::IniFormat).value(u"Settings/"_s + name);
    return value.typeId() == QMetaType::QString ? std::optional(value.toString()) : std::nullopt;
}

// The reader agrees with QSettings on every form a value or a line can take.
TEST(IniText, ReadsWhatQSettingsReads) {
    const char* const files[] = {
        "",
        "[Settings]\nk=plain\n",
        "\xEF\xBB\xBF[Settings]\nk=after a byte order mark\n",
        "[Settings]\r\nk=windows\r\n",
        "[Settings]\rk=old mac\r",
        "  [ Settings ]  \n   k  =   spaced   \n",
        "[Settings]\nk=\"  quoted  \"  \n",
        "[Settings]\nk=\"x\" y \n",
        "[Settings]\nk=a, b\n",
        "[Settings]\nk=\"a, b\"\n",
        "[Settings]\nk=a ; comment\n",
        "[Settings]\n; k=commented\nk=kept\n",
        "[Settings]\nk=\"a;b\"\n",
        "[Settings]\nk=a\\\nb\n",
        "[Settings]\nk=\"multi\nline\"\n",
        "[Settings]\nk=\"left open\n[Other]\nj=1\n",
        "[Settings]\nk=esc\\a\\b\\f\\n\\r\\t\\v\\\"\\?\\'\\\\\n",
        "[Settings]\nk=\\x41\\x4a4\\x10000041\\x\n",
        "[Settings]\nk=\\xg\n",
        "[Settings]\nk=\\101\\0\\08\\9\n",
        "[Settings]\nk=a\\t  \n",
        "[Settings]\nk=a  \\t\n",
        "[Settings]\nk=a\\x20 \n",
        "[Settings]\nk=a  \\\n",
        "[Settings]\nk=B\xC3\xA4r \xE2\x82\xAC \xF0\x9F\x94\x91\n",
        "[Settings]\nk=bad \xFF\xC3 utf8\n",
        "[Settings]\nk=@String(a\\0b)\n",
        "[Settings]\nk=@@at\n",
        "[Settings]\nk=@at\n",
        "[Settings]\nk=@foo)\n",
        "[Settings]\nk=@ByteArray(bytes)\n",
        "[Settings]\nk=@Invalid()\n",
        "[Settings]\nk=@Rect(1 2 3 4)\n",
        "[Settings]\nk=@Rect(1 2 3)\n",
        "[Settings]\nk=@Size(1 2)\n",
        "[Settings]\nk=@Point(1 2 3)\n",
        "[Settings]\nk=first\nk=second\n",
        "[Settings]\nk=first\n[Other]\nk=other\n[Settings]\nk=second\n",
        "[Set%74ings]\n%6B=percent escapes\n",
        "[%U0053ettings]\nk=wide escape\n",
        "[settings]\nk=other case\n",
        "[Settings]\nK=other case\n",
        "[General]\nSettings\\k=general\n",
        "Settings\\k=no section\n",
        "[Settings\\Sub]\nk=subgroup\n",
        "[Settings]\nsub\\k=subkey\n",
        "[Settings\nk=unclosed header\n",
        "[Settings]junk\nk=junk after header\n",
        "[Settings]\nno value here\nk=after a bad line\n",
        "[Settings]\nk\n",
        "[Settings]\n=v\nk=after an empty key\n",
        "[Settings]\nk==v=\n",
        "[Settings]\n\"k\"=quoted key\n",
        "[Settings]\nk=\n",
    };
    for (const char* file : files) {
        SCOPED_TRACE(file);
        EXPECT_EQ(desktop::IniText(file, kSection, "k"_L1), QSettingsText(file, u"k"_s));
    }
}

// QSettings deserialises these, recursively; here they are never looked into.
TEST(IniText, ASerialisedVariantIsNoText) {
    QByteArray nested = "[Settings]\nk=@Variant(";
    for (int level = 0; level < 30000; ++level) {
        nested += "\\0\\0\\0\\t\\0\\0\\0\\x1";
    }
    nested += ")\n";
    for (const QByteArray& file :
         {QByteArray("[Settings]\nk=@Variant(\\0\\0\\0\\n\\0\\0\\0\\x2\\0x)\n"),
          QByteArray("[Settings]\nk=@DateTime(\\0)\n"), nested}) {
        EXPECT_EQ(desktop::IniText(file, kSection, "k"_L1), std::nullopt);
    }
}

struct RewriteCase {
    const char* name;
    const char* before;
    const char* after;
};

class IniWithTextTest : public ::testing::TestWithParam<RewriteCase> {};

// Only the entry's own line changes, so comments and whatever QSettings could
// not read stay; QSettings reads the result.
TEST_P(IniWithTextTest, ChangesOnlyTheEntrysLine) {
    const RewriteCase& c = GetParam();
    const std::optional<QByteArray> after =
        desktop::IniWithText(c.before, kSection, "k"_L1, u"new"_s);
    ASSERT_TRUE(after);
    EXPECT_EQ(*after, QByteArray(c.after));
    EXPECT_EQ(QSettingsText(*after, u"k"_s), u"new"_s);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IniWithTextTest,
    ::testing::Values(
        RewriteCase{"Empty", "", "[Settings]\nk=new\n"},
        RewriteCase{"OtherSection", "[Other]\nj=1", "[Other]\nj=1\n\n[Settings]\nk=new\n"},
        RewriteCase{"NewEntryFirstInTheSection", "; mine\n[Settings]\r\nj=1\n",
                    "; mine\n[Settings]\r\nk=new\nj=1\n"},
        RewriteCase{"HeaderAtTheEnd", "[Settings]", "[Settings]\nk=new\n"},
        RewriteCase{"EntryReplacedInPlace", "[Settings]\nj=1\n  k = \"old\" ; why\nl=2\n",
                    "[Settings]\nj=1\n  k=new; why\nl=2\n"},
        RewriteCase{"EarlierEntriesGo", "[Settings]\nk=a\n[Other]\nk=b\n[Settings]\nk=c\nk=d\n",
                    "[Settings]\n[Other]\nk=b\n[Settings]\nk=new\n"},
        RewriteCase{"ALineLeftOpenBeforeTheHeaderEnds", "[Settings]\nj=\"open\n",
                    "[Settings]\nk=new\nj=\"open\n"},
        RewriteCase{"ADamagedValueIsRepaired", "[Settings]\nk=@Variant(\\0\\0\\0\\t)\n",
                    "[Settings]\nk=new\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The escaping is QSettings' own: what it reads back is the very text.
TEST(IniWithText, WritesTextsQSettingsReadsBack) {
    const QString texts[] = {
        u"@at"_s,
        u"@@at"_s,
        u"@Variant(x)"_s,
        u" blank ends "_s,
        u"a;b,c=d"_s,
        u"quote \" and back\\slash"_s,
        QString::fromUtf8("controls \x01\x1F\x7F tab\tline\ncr\r"),
        QString::fromUtf8("nul\0 then a hex digit", 22),
        QString::fromUtf8("\x01"
                          "a digit after an escaped control"),
        QString::fromUtf8("B\xC3\xA4r \xE2\x82\xAC \xF0\x9F\x94\x91 \xC2\x9B"),
        QString(),
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        const std::optional<QByteArray> ini =
            desktop::IniWithText("[Settings]\nk=old\n", kSection, "k"_L1, text);
        ASSERT_TRUE(ini);
        EXPECT_EQ(QSettingsText(*ini, u"k"_s), text);
        EXPECT_EQ(desktop::IniText(*ini, kSection, "k"_L1), text);
    }
}

// A new section after a quote left open at the very end would be read as part
// of that line.
TEST(IniWithText, GivesUpWhereWhatItWritesWouldNotReadBack) {
    EXPECT_EQ(desktop::IniWithText("[Other]\nj=\"open", kSection, "k"_L1, u"new"_s), std::nullopt);
}

}  // namespace
