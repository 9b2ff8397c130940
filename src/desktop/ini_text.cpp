#include "desktop/ini_text.h"

#include <QStringView>
#include <vector>

#include "base/ascii.h"

namespace desktop {

namespace {

using namespace Qt::Literals::StringLiterals;

constexpr QByteArrayView kByteOrderMark("\xEF\xBB\xBF");

bool IsLineSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

int HexValue(char16_t c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

int OctalValue(char c) {
    return c >= '0' && c <= '7' ? c - '0' : -1;
}

// One line as QSettings reads the file: physical lines are joined inside quotes
// and after a backslash, an unquoted ';' ends the line and begins a comment, and
// comment lines are no lines at all.
struct IniLine {
    qsizetype begin = 0;
    qsizetype end = 0;
    qsizetype equals = -1;  // the first '=' outside quotes
};

class IniLines {
public:
    explicit IniLines(QByteArrayView ini)
        : ini_(ini), pos_(ini.startsWith(kByteOrderMark) ? kByteOrderMark.size() : 0) {}

    bool Next(IniLine& line) {
        const qsizetype size = ini_.size();
        qsizetype i = pos_;
        while (i < size && IsLineSpace(ini_[i])) {
            ++i;
        }
        line = IniLine{i, i, -1};
        bool inQuotes = false;
        while (i < size) {
            const char c = ini_[i];
            if (c == ';' && i == line.begin) {
                while (i < size && ini_[i] != '\n' && ini_[i] != '\r') {
                    ++i;
                }
                while (i < size && IsLineSpace(ini_[i])) {
                    ++i;
                }
                line.begin = i;
                continue;
            }
            if (!inQuotes && (c == '\n' || c == '\r' || c == ';')) {
                break;
            }
            ++i;
            if (c == '=' && !inQuotes && line.equals < 0) {
                line.equals = i - 1;
            } else if (c == '"') {
                inQuotes = !inQuotes;
            } else if (c == '\\' && i < size) {
                const char escaped = ini_[i++];
                if (i < size && ((escaped == '\n' && ini_[i] == '\r') ||
                                 (escaped == '\r' && ini_[i] == '\n'))) {
                    ++i;
                }
            }
        }
        pos_ = i;
        line.end = i;
        return line.end > line.begin;
    }

private:
    QByteArrayView ini_;
    qsizetype pos_;
};

// A section's or key's name: %XX and %UXXXX stand for a character, and a
// backslash for the slash between groups.
QString UnescapedName(QByteArrayView raw) {
    const QString decoded = QString::fromUtf8(raw);
    QString name;
    name.reserve(decoded.size());
    for (qsizetype i = 0; i < decoded.size();) {
        const QChar c = decoded[i];
        if (c == u'\\') {
            name += u'/';
            ++i;
            continue;
        }
        if (c == u'%' && i + 1 < decoded.size()) {
            const qsizetype digits = decoded[i + 1] == u'U' ? 4 : 2;
            const qsizetype first = i + 1 + (digits == 4 ? 1 : 0);
            bool ok = false;
            const ushort code = first + digits <= decoded.size()
                                    ? QStringView(decoded).sliced(first, digits).toUShort(&ok, 16)
                                    : 0;
            if (ok) {
                name += QChar(code);
                i = first + digits;
                continue;
            }
        }
        name += c;
        ++i;
    }
    return name;
}

// [General] holds the keys outside any section, and [%General] a section named so.
QString SectionName(QByteArrayView header) {
    const qsizetype close = header.indexOf(']');
    const QByteArrayView name = header.first(close < 0 ? header.size() : close).sliced(1).trimmed();
    if (name.compare("general", Qt::CaseInsensitive) == 0) {
        return {};
    }
    if (name.compare("%general", Qt::CaseInsensitive) == 0) {
        return QString::fromLatin1(name.sliced(1));
    }
    return UnescapedName(name);
}

// Calls onHeader(line) for each [section] header and onEntry(line, key, value)
// for each line of those sections that has a value, in the order of the file.
template <typename OnHeader, typename OnEntry>
void ForEachEntryOf(QByteArrayView ini, QLatin1String section, const OnHeader& onHeader,
                    const OnEntry& onEntry) {
    IniLines lines(ini);
    IniLine line;
    bool inSection = false;
    while (lines.Next(line)) {
        const QByteArrayView text = ini.sliced(line.begin, line.end - line.begin);
        if (text.startsWith('[')) {
            inSection = SectionName(text) == section;
            if (inSection) {
                onHeader(line);
            }
        } else if (inSection && line.equals >= 0) {
            onEntry(line, UnescapedName(text.first(line.equals - line.begin).trimmed()),
                    text.sliced(line.equals - line.begin + 1));
        }
    }
}

// The character after a backslash at i, moving i past what it takes. False when
// the value ends there, which leaves what came before unchopped.
bool AppendEscape(QByteArrayView raw, qsizetype& i, QString& text) {
    static constexpr char kEscapes[][2] = {{'a', '\a'}, {'b', '\b'},  {'f', '\f'}, {'n', '\n'},
                                           {'r', '\r'}, {'t', '\t'},  {'v', '\v'}, {'"', '"'},
                                           {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
    const char c = raw[i++];
    for (const auto& escape : kEscapes) {
        if (c == escape[0]) {
            text += QLatin1Char(escape[1]);
            return true;
        }
    }
    // A number runs as far as its digits go and wraps at 16 bits, as QSettings reads it.
    const auto appendNumber = [&](char16_t value, int base, int (*digit)(char)) {
        for (int next = 0; i < raw.size() && (next = digit(raw[i])) >= 0; ++i) {
            value = static_cast<char16_t>(value * base + next);
        }
        text += QChar(value);
    };
    if (c == 'x') {
        if (i >= raw.size()) {
            return false;
        }
        if (HexValue(static_cast<unsigned char>(raw[i])) >= 0) {
            appendNumber(0, 16, [](char d) { return HexValue(static_cast<unsigned char>(d)); });
        }
    } else if (const int octal = OctalValue(c); octal >= 0) {
        appendNumber(static_cast<char16_t>(octal), 8, OctalValue);
    } else if (c == '\n' || c == '\r') {
        if (i < raw.size() && (raw[i] == '\n' || raw[i] == '\r') && raw[i] != c) {
            ++i;
        }
    }
    return true;
}

// The value as QSettings reads it before it looks at its kind; nullopt for a
// list, which a comma outside quotes makes.
std::optional<QString> UnescapedValue(QByteArrayView raw) {
    QString text;
    text.reserve(raw.size());
    bool quoted = false;
    bool inQuotes = false;
    qsizetype kept = 0;  // trailing blanks before this are the value's own
    qsizetype i = 0;
    const auto skipBlanks = [&] {
        while (i < raw.size() && IsBlank(raw[i])) {
            ++i;
        }
    };
    skipBlanks();
    while (i < raw.size()) {
        const char c = raw[i];
        if (c == '\\') {
            if (++i >= raw.size() || !AppendEscape(raw, i, text)) {
                return text;
            }
            kept = text.size();
        } else if (c == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) {
                skipBlanks();
                kept = text.size();
            }
        } else if (c == ',' && !inQuotes) {
            return std::nullopt;
        } else {
            qsizetype j = i + 1;
            while (j < raw.size() && raw[j] != '\\' && raw[j] != '"' && raw[j] != ',') {
                ++j;
            }
            text += QString::fromUtf8(raw.sliced(i, j - i));
            i = j;
        }
    }
    if (!quoted) {
        qsizetype size = text.size();
        while (size > kept && (text[size - 1] == u' ' || text[size - 1] == u'\t')) {
            --size;
        }
        text.truncate(size);
    }
    return text;
}

// What QSettings makes of a value by its @ form: only a plain text is one. A
// serialised variant is never looked into.
std::optional<QString> PlainText(const QString& value) {
    if (!value.startsWith(u'@')) {
        return value;
    }
    if (value.endsWith(u')')) {
        if (value.startsWith("@ByteArray("_L1) || value.startsWith("@Variant("_L1) ||
            value.startsWith("@DateTime("_L1) || value == "@Invalid()"_L1 ||
            (value.startsWith("@Rect("_L1) && value.count(u' ') == 3) ||
            ((value.startsWith("@Size("_L1) || value.startsWith("@Point("_L1)) &&
             value.count(u' ') == 1)) {
            return std::nullopt;
        }
        if (value.startsWith("@String("_L1)) {
            return value.sliced(8).chopped(1);
        }
    }
    return value.startsWith("@@"_L1) ? value.sliced(1) : value;
}

QByteArray EscapedName(QLatin1String name) {
    QByteArray escaped;
    for (const char c : name) {
        if (base::IsAsciiLetter(c) || base::IsAsciiDigit(c) || c == '_' || c == '-' || c == '.') {
            escaped += c;
        } else {
            static constexpr char kDigits[] = "0123456789ABCDEF";
            const auto code = static_cast<unsigned char>(c);
            escaped += '%';
            escaped += kDigits[code >> 4];
            escaped += kDigits[code & 0x0F];
        }
    }
    return escaped;
}

// A text as QSettings writes one: a NUL marks it @String, a leading @ is
// doubled, controls and quotes are escaped, and quotes go round it when it holds
// ; , = or begins or ends with a blank.
QByteArray EscapedText(const QString& text) {
    QString value = text;
    if (value.contains(QChar::Null)) {
        value = "@String("_L1 + value + u')';
    } else if (value.startsWith(u'@')) {
        value.prepend(u'@');
    }
    QByteArray escaped;
    escaped.reserve(value.size() * 3 / 2);
    bool needsQuotes = false;
    bool afterNumber = false;  // a hex digit here would extend the escaped number
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char16_t c = value[i].unicode();
        needsQuotes = needsQuotes || c == ';' || c == ',' || c == '=';
        if (afterNumber && HexValue(c) >= 0) {
            escaped += "\\x" + QByteArray::number(c, 16);
            continue;
        }
        afterNumber = false;
        switch (c) {
            case '\0':
                escaped += "\\0";
                afterNumber = true;
                break;
            case '\a':
                escaped += "\\a";
                break;
            case '\b':
                escaped += "\\b";
                break;
            case '\f':
                escaped += "\\f";
                break;
            case '\n':
                escaped += "\\n";
                break;
            case '\r':
                escaped += "\\r";
                break;
            case '\t':
                escaped += "\\t";
                break;
            case '\v':
                escaped += "\\v";
                break;
            case '"':
            case '\\':
                escaped += '\\';
                escaped += static_cast<char>(c);
                break;
            default:
                if (c <= 0x1F) {
                    escaped += "\\x" + QByteArray::number(c, 16);
                    afterNumber = true;
                } else if (c < 0x80) {
                    escaped += static_cast<char>(c);
                } else {
                    const bool pair = value[i].isHighSurrogate() && i + 1 < value.size() &&
                                      value[i + 1].isLowSurrogate();
                    escaped += QStringView(value).sliced(i, pair ? 2 : 1).toUtf8();
                    i += pair ? 1 : 0;
                }
        }
    }
    if (needsQuotes || escaped.startsWith(' ') || escaped.endsWith(' ')) {
        escaped = '"' + escaped + '"';
    }
    return escaped;
}

// Where the line break after pos ends, or pos when none is there.
qsizetype AfterLineBreak(QByteArrayView ini, qsizetype pos) {
    if (ini.sliced(pos).startsWith("\r\n")) {
        return pos + 2;
    }
    if (pos < ini.size() && (ini[pos] == '\n' || ini[pos] == '\r')) {
        return pos + 1;
    }
    return pos;
}

}  // namespace

std::optional<QString> IniText(QByteArrayView ini, QLatin1String section, QLatin1String name) {
    std::optional<QByteArrayView> last;
    ForEachEntryOf(
        ini, section, [](const IniLine&) {},
        [&](const IniLine&, const QString& key, QByteArrayView value) {
            if (key == name) {
                last = value;
            }
        });
    if (!last) {
        return std::nullopt;
    }
    const std::optional<QString> value = UnescapedValue(*last);
    return value ? PlainText(*value) : std::nullopt;
}

std::optional<QByteArray> IniWithText(QByteArrayView ini, QLatin1String section, QLatin1String name,
                                      const QString& text) {
    std::vector<IniLine> entries;
    std::optional<qsizetype> headerEnd;
    ForEachEntryOf(
        ini, section, [&](const IniLine& line) { headerEnd = line.end; },
        [&](const IniLine& line, const QString& key, QByteArrayView) {
            if (key == name) {
                entries.push_back(line);
            }
        });
    const QByteArray entry = EscapedName(name) + '=' + EscapedText(text);
    QByteArray rewritten;
    rewritten.reserve(ini.size() + entry.size() + section.size() + 4);
    if (!entries.empty()) {
        qsizetype from = 0;
        for (const IniLine& line : entries) {
            rewritten += ini.sliced(from, line.begin - from);
            if (&line == &entries.back()) {
                rewritten += entry;
                from = line.end;
            } else {
                from = AfterLineBreak(ini, line.end);
            }
        }
        rewritten += ini.sliced(from);
    } else if (headerEnd) {
        const qsizetype at = AfterLineBreak(ini, *headerEnd);
        rewritten += ini.first(at);
        if (at == *headerEnd) {
            rewritten += '\n';
        }
        rewritten += entry + '\n';
        rewritten += ini.sliced(at);
    } else {
        rewritten += ini;
        if (!ini.isEmpty()) {
            rewritten += ini.endsWith('\n') ? "\n" : "\n\n";
        }
        rewritten += '[' + EscapedName(section) + "]\n" + entry + '\n';
    }
    // A line the file leaves open (a quote or a backslash at its very end) would
    // take in what follows it.
    if (IniText(rewritten, section, name) != text) {
        return std::nullopt;
    }
    return rewritten;
}

}  // namespace desktop
