#include "app/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>
#include <string>

#include "app/qt_options.h"
#include "app/zel_app.h"
#include "db/oci_loader.h"
#include "product/keyturn_config.h"

namespace app {
namespace {

const QCommandLineOption& HelpOption() {
    static const QCommandLineOption option({QStringLiteral("h"), QStringLiteral("help")},
                                           QStringLiteral("Prints this usage and ends."));
    return option;
}

const QCommandLineOption& VersionOption() {
    static const QCommandLineOption option({QStringLiteral("v"), QStringLiteral("version")},
                                           QStringLiteral("Prints the version and ends."));
    return option;
}

// Qt's options are words after one dash (-platform, -style), so every
// option here is read that way: -h is help, -platform is not -p -l -a ...
void DefineOptions(QCommandLineParser& parser) {
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption(HelpOption());
    parser.addOption(VersionOption());
    parser.addOptions(QtOwnOptions());
}

QString ClientSearchText() {
    QString text = QStringLiteral(
        "The Oracle client library is the first of these that loads; a name without\n"
        "a slash is looked for through LD_LIBRARY_PATH and the ldconfig cache:\n");
    for (const std::string& candidate : db::OracleClientCandidates()) {
        text += QStringLiteral("  ") + QString::fromStdString(candidate) + u'\n';
    }
    text += QStringLiteral(
        "The path in ZEL_OCI_LIBRARY comes first, and $ORACLE_HOME/lib/libclntsh.so\n"
        "last, when those variables are set.\n\n"
        "Besides -h and -v, every option below is Qt's own. Each may be written\n"
        "with one dash or two: -platform is --platform.");
    return text;
}

QString ProgramName(const QStringList& arguments) {
    return arguments.isEmpty() ? QStringLiteral("zel") : QFileInfo(arguments.first()).fileName();
}

bool Print(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return std::fwrite(bytes.constData(), 1, bytes.size(), stream) == std::size_t(bytes.size()) &&
           std::fflush(stream) == 0;
}

}  // namespace

CommandLineRequest ReadCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    DefineOptions(parser);
    if (!parser.parse(arguments)) {
        return {CommandLineRequest::Action::Refuse, parser.errorText()};
    }
    if (const QStringList extra = parser.positionalArguments(); !extra.isEmpty()) {
        return {CommandLineRequest::Action::Refuse,
                QStringLiteral("Unexpected argument '%1'.").arg(extra.first())};
    }
    if (parser.isSet(HelpOption())) {
        return {CommandLineRequest::Action::ShowHelp, {}};
    }
    if (parser.isSet(VersionOption())) {
        return {CommandLineRequest::Action::ShowVersion, {}};
    }
    return {};
}

QString HelpText() {
    QCommandLineParser parser;
    DefineOptions(parser);
    parser.setApplicationDescription(
        QStringLiteral("Changes the password of an Oracle database account, or, for an\n"
                       "administrator, another user's account.\n\n"
                       "Settings are kept in ") +
        ProgramSettings().File() + QStringLiteral(".\n\n") + ClientSearchText());
    return parser.helpText();
}

std::optional<int> AnswerCommandLine(int argc, char** argv) {
    QStringList arguments;
    arguments.reserve(argc);
    for (int i = 0; i < argc; ++i) {
        arguments.append(QString::fromUtf8(argv[i]));
    }
    const CommandLineRequest request = ReadCommandLine(arguments);
    switch (request.action) {
        case CommandLineRequest::Action::StartDialog:
            return std::nullopt;
        case CommandLineRequest::Action::ShowVersion:
            return Print(stdout, QStringLiteral("zel %1\n").arg(QLatin1String(product::kVersion)))
                       ? 0
                       : 1;
        case CommandLineRequest::Action::ShowHelp: {
            // A core application only, which needs no display: it gives the
            // usage line the program's name and the settings their file name.
            QCoreApplication core(argc, argv);
            return Print(stdout, HelpText()) ? 0 : 1;
        }
        case CommandLineRequest::Action::Refuse:
            break;
    }
    const QString name = ProgramName(arguments);
    (void)Print(
        stderr,
        QStringLiteral("%1: %2\nTry '%1 --help' for more information.\n").arg(name, request.error));
    return 1;
}

}  // namespace app
