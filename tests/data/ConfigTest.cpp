/*
 * Tests how config.txt text becomes connection settings. `parseConfig` turns raw text into a
 * `Config` holding the last value of each key and the line it came from. `connectionSettings`
 * builds a `ConnectionSettings` from that and throws `DbError` naming "config.txt" and the line at
 * fault. `odbcConnectionString` turns the settings into a driver string, and `readConfigFile` and
 * `openConfigured` cover the file and the connection. Most cases feed text straight to the parser;
 * only the file and connection tests touch the disk. A small local reader parses connection
 * strings back, so the tests can show that each value stays inside its own attribute.
 */
#include "Config.h"
#include "DbError.h"

#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <gtest/gtest.h>

using namespace qor;

// One parser case: `name` becomes the test's name through the lambda in the instantiation, and an
// empty `server` or `db` means the key was absent or had no value.
struct ConfigCase {
    const char* name;
    const char* text;
    const char* server;
    const char* db;
};

class ConfigRules : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(ConfigRules, ReadsServerAndDatabase)
{
    const ConfigCase c = GetParam();
    const Config cfg = parseConfig(QString::fromUtf8(c.text));
    EXPECT_EQ(cfg.server(), QString::fromUtf8(c.server));
    EXPECT_EQ(cfg.db(), QString::fromUtf8(c.db));
}

static const QString k101 = QString(101, QLatin1Char('x'));

INSTANTIATE_TEST_SUITE_P(
    Lines, ConfigRules,
    ::testing::Values(
        ConfigCase{"LeadingBlanksRemovedTrailingKept", "server:   HOSP-SQL  \ndb:HIS\n", "HOSP-SQL  ", "HIS"},
        ConfigCase{"LastLineWins", "db:OLD\nserver:S\ndb:NEW\n", "S", "NEW"},
        ConfigCase{"CapitalisedKeyIgnored", "Server:S1\ndb:D\n", "", "D"},
        ConfigCase{"IndentedKeyIgnored", " server:S1\ndb:D\n", "", "D"},
        ConfigCase{"ColonInValueKeptWhole", "server:10.0.0.5:1433\ndb:D\n", "10.0.0.5:1433", "D"},
        ConfigCase{"EmptyValue", "server:\ndb:\n", "", ""},
        ConfigCase{"WindowsLineEnds", "server:S\r\ndb:D\r\n", "S", "D"},
        ConfigCase{"OtherLinesIgnored", "# note\nhello world\nserver:S\n", "S", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Config, ValueIsCutToHundredCharacters)
{
    // 150 characters after "server:" come back as 100.
    const Config cfg = parseConfig(QStringLiteral("server:") + QString(150, QLatin1Char('a')));
    EXPECT_EQ(cfg.server().size(), 100);
}

TEST(Config, MissingFileIsNotFound)
{
    QTemporaryDir dir;
    // A missing file is reported through `found` being false, not by throwing; the bad files
    // further down do throw.
    EXPECT_FALSE(readConfigFile(dir.filePath(QStringLiteral("config.txt"))).found);
}

TEST(Config, InstallationKeysMakeConnectionSettings)
{
    // The extra keys pick the engine, credentials and ODBC driver name.
    const Config cfg = parseConfig(QStringLiteral(
        "server:db1\ndb:HIS\ndriver:postgres\nuser:qor\npassword:secret\nodbcdriver:PostgreSQL Unicode\n"));
    const ConnectionSettings s = connectionSettings(cfg);
    EXPECT_EQ(s.engine, Engine::Postgres);
    EXPECT_EQ(s.user, QStringLiteral("qor"));
    EXPECT_EQ(s.password, QStringLiteral("secret"));
    EXPECT_EQ(s.odbcDriver, QStringLiteral("PostgreSQL Unicode"));

    // Without "driver:" the engine is SQL Server and the user "sa".
    const ConnectionSettings mssql = connectionSettings(parseConfig(QStringLiteral("server:s\ndb:d\n")));
    EXPECT_EQ(mssql.engine, Engine::MsSql);
    EXPECT_EQ(mssql.user, QStringLiteral("sa"));
    EXPECT_TRUE(mssql.password.isEmpty()); // no password is built in

    // An unknown driver name is refused with a `DbError`.
    EXPECT_THROW(connectionSettings(parseConfig(QStringLiteral("driver:oracle\n"))), DbError);
}

TEST(Config, OdbcConnectionStringBracesValuesWithSeparators)
{
    ConnectionSettings s;
    s.engine = Engine::MsSql;
    s.server = QStringLiteral("HOSP\\SQL");
    s.database = QStringLiteral("HIS");
    s.user = QStringLiteral("sa");
    s.password = QStringLiteral("a;b}c");
    s.odbcDriver = QStringLiteral("ODBC Driver 18 for SQL Server");
    const QString cs = odbcConnectionString(s);
    // "a;b}c" is sent as "{a;b}}c}": the value is wrapped in braces and its "}" doubled, so the
    // ";" inside cannot end the attribute.
    EXPECT_TRUE(cs.contains(QStringLiteral("PWD={a;b}}c}")));
    EXPECT_TRUE(cs.contains(QStringLiteral("MARS_Connection=yes")));
    EXPECT_TRUE(cs.startsWith(QStringLiteral("DRIVER={ODBC Driver 18 for SQL Server}")));
}

namespace {
// A connection string read as a driver manager reads it: KEY=value pairs split at ";", a value
// in braces taken whole, "}}" in it as one "}".
QList<QPair<QString, QString>> odbcAttributes(const QString& cs)
{
    QList<QPair<QString, QString>> out;
    int i = 0;
    while (i < cs.size()) {
        const int eq = cs.indexOf(u'=', i);
        if (eq < 0)
            break;
        const QString key = cs.mid(i, eq - i);
        QString value;
        i = eq + 1;
        if (i < cs.size() && cs[i] == u'{') {
            for (++i; i < cs.size(); ++i) {
                if (cs[i] == u'}') {
                    if (i + 1 < cs.size() && cs[i + 1] == u'}') {
                        value += u'}';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += cs[i];
            }
        } else {
            // An unbraced value ends at the next ";".
            while (i < cs.size() && cs[i] != u';')
                value += cs[i++];
        }
        out.append({key.toUpper(), value});
        if (i < cs.size() && cs[i] == u';')
            ++i;
    }
    return out;
}
} // namespace

TEST(Config, NoSettingCanAddAnAttributeToTheOdbcConnectionString)
{
    // Each value holds a brace, a semicolon, an "=" or blanks, any of which would close a braced
    // value or start a new attribute if pasted in as written.
    const QString hostile[] = {QStringLiteral("x};PWD={evil"), QStringLiteral("x}};UID=evil;{"),
                               QStringLiteral("{ODBC Driver 18}};Trusted_Connection=yes"), QStringLiteral("a=b;c"),
                               QStringLiteral(" padded "), QStringLiteral("}")};
    // Two engines, six values and five fields give 60 strings, each checked alone with one field
    // replaced.
    for (const Engine engine : {Engine::MsSql, Engine::Postgres}) {
        for (const QString& v : hostile) {
            for (int field = 0; field < 5; ++field) {
                ConnectionSettings s;
                s.engine = engine;
                s.server = QStringLiteral("db1");
                s.database = QStringLiteral("HIS");
                s.user = QStringLiteral("sa");
                s.password = QStringLiteral("pw");
                s.odbcDriver = QStringLiteral("FreeTDS");
                // The order here matches `key[]` below, so `field` indexes both.
                QString* target[] = {&s.odbcDriver, &s.server, &s.database, &s.user, &s.password};
                *target[field] = v;
                const auto attributes = odbcAttributes(odbcConnectionString(s));
                QStringList keys;
                QMap<QString, QString> values;
                for (const auto& [k, value] : attributes) {
                    keys << k;
                    values.insert(k, value);
                }
                // Exactly one PWD and one UID, no TRUSTED_CONNECTION and no repeated key: the
                // value changed the content of one attribute and nothing else.
                EXPECT_EQ(keys.count(QStringLiteral("PWD")), 1) << qPrintable(v) << " in field " << field;
                EXPECT_EQ(keys.count(QStringLiteral("UID")), 1) << qPrintable(v) << " in field " << field;
                EXPECT_FALSE(keys.contains(QStringLiteral("TRUSTED_CONNECTION"))) << qPrintable(v);
                EXPECT_EQ(keys.removeDuplicates(), 0) << qPrintable(odbcConnectionString(s));
                const char* key[] = {"DRIVER", "SERVER", "DATABASE", "UID", "PWD"};
                if (field != 1) { // the server is split into host and port, with blanks trimmed
                    // Read back, the value equals what was set, blanks included.
                    EXPECT_EQ(values.value(QLatin1String(key[field])), v) << key[field] << ": " << qPrintable(v);
                }
            }
        }
    }
}

TEST(Config, AConnectionValueWithAControlCharacterIsRefusedWithoutRepeatingIt)
{
    for (const char* key : {"odbcdriver", "password", "server", "db", "user"}) {
        for (const QChar bad : {QChar(0), QChar(u'\r'), QChar(u'\t'), QChar(0x1b)}) {
            const QString text = QStringLiteral("server:s\ndb:d\nuser:u\npassword:p\nodbcdriver:FreeTDS\n%1:sec%2ret\n")
                                     .arg(QLatin1String(key))
                                     .arg(bad);
            try {
                connectionSettings(parseConfig(text));
                ADD_FAILURE() << key << " with character " << bad.unicode() << " accepted";
            } catch (const DbError& e) {
                EXPECT_TRUE(e.message().contains(QStringLiteral("config.txt, line 6"))) << qPrintable(e.message());
                EXPECT_FALSE(e.message().contains(QLatin1String("sec"))) << qPrintable(e.message());
            }
        }
    }
    // Settings filled in directly, without `parseConfig`, are still refused by
    // `odbcConnectionString` when a value holds a newline.
    ConnectionSettings s;
    s.odbcDriver = QStringLiteral("FreeTDS");
    s.password = QStringLiteral("p\nw");
    EXPECT_THROW(odbcConnectionString(s), DbError);
}

struct BadSettings {
    const char* name;
    const char* text;
    const char* says; // the error names config.txt and, where there is one, the line
};

class RefusedSettings : public ::testing::TestWithParam<BadSettings> {};

TEST_P(RefusedSettings, NameTheFileAndLine)
{
    const BadSettings c = GetParam();
    try {
        connectionSettings(parseConfig(QString::fromUtf8(c.text)));
        ADD_FAILURE() << "accepted";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(c.says))) << e.message().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, RefusedSettings,
    ::testing::Values(
        BadSettings{"Empty", "", "config.txt has no \"db:\" line"},
        BadSettings{"Garbled", "\x01\x02garbage\xff\nnot a setting\n", "config.txt has no \"db:\" line"},
        BadSettings{"EmptyDb", "server:s\ndb:   \n", "config.txt, line 2: the db: line names no database"},
        BadSettings{"UnknownDriver", "db:d\n\ndriver:oracle\n", "config.txt, line 3: unknown database driver \"oracle\""},
        BadSettings{"NegativePort", "driver:postgres\nserver:host:-1\ndb:d\n", "config.txt, line 2: the port \"-1\""},
        BadSettings{"PortTooLarge", "driver:postgres\nserver:host:65536\ndb:d\n", "config.txt, line 2: the port"},
        BadSettings{"PortNotANumber", "driver:postgres\nserver:host:pg\ndb:d\n", "config.txt, line 2: the port"},
        BadSettings{"SqlServerBadPort", "server:HOSP,0\ndb:d\n", "config.txt, line 1: the port \"0\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Config, GoodPortsPass)
{
    // Valid ports are kept as written, within `server`.
    EXPECT_EQ(connectionSettings(parseConfig(QStringLiteral("driver:postgres\nserver:h:5432\ndb:d\n"))).server,
              QStringLiteral("h:5432"));
    EXPECT_EQ(connectionSettings(parseConfig(QStringLiteral("server:HOSP\\SQL,1433\ndb:d\n"))).server,
              QStringLiteral("HOSP\\SQL,1433"));
}

TEST(Config, OnlySmallRegularFilesAreRead)
{
    QTemporaryDir dir;
    const QString big = dir.filePath(QStringLiteral("big.txt"));
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // "db:d\n" plus `kMaxConfigBytes` filler bytes puts the file 5 bytes over the limit.
        f.write(QByteArray("db:d\n") + QByteArray(kMaxConfigBytes, '#'));
    }
    const QString pipe = dir.filePath(QStringLiteral("pipe.txt"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // A file that is too large, a FIFO, a directory and a device are each refused, and the message
    // starts with the path.
    for (const QString& path : {big, pipe, dir.path(), QStringLiteral("/dev/zero")}) {
        try {
            readConfigFile(path);
            ADD_FAILURE() << "read " << path.toStdString();
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().startsWith(path)) << e.message().toStdString();
        }
    }
    const QString small = dir.filePath(QStringLiteral("config.txt"));
    {
        QFile f(small);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("server:s\ndb:d\n");
    }
    const Config c = readConfigFile(small);
    // `where` reports the file path with the line of the key.
    EXPECT_EQ(c.where(QStringLiteral("db")), small + QStringLiteral(", line 2"));
}

TEST(Config, FailedConnectionNamesTheSettingsFile)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("his.db "));
    const Config config = parseConfig(QStringLiteral("driver:sqlite\n\ndb:") + missing + u'\n');
    Database db(QStringLiteral("configured"));
    try {
        openConfigured(db, connectionSettings(config), config);
        ADD_FAILURE() << "opened";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(u'"' + missing + u'"')) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("config.txt, line 3"))) << e.message().toStdString();
    }
    // A failed open leaves no database file behind.
    EXPECT_FALSE(QFile::exists(missing));
}
