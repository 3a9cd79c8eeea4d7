#include "Config.h"
#include "DbError.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qor;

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
    const Config cfg = parseConfig(QStringLiteral("server:") + QString(150, QLatin1Char('a')));
    EXPECT_EQ(cfg.server().size(), 100);
}

TEST(Config, MissingFileIsNotFound)
{
    QTemporaryDir dir;
    EXPECT_FALSE(readConfigFile(dir.filePath(QStringLiteral("config.txt"))).found);
}

TEST(Config, InstallationKeysMakeConnectionSettings)
{
    const Config cfg = parseConfig(QStringLiteral(
        "server:db1\ndb:HIS\ndriver:postgres\nuser:qor\npassword:secret\nodbcdriver:PostgreSQL Unicode\n"));
    const ConnectionSettings s = connectionSettings(cfg);
    EXPECT_EQ(s.engine, Engine::Postgres);
    EXPECT_EQ(s.user, QStringLiteral("qor"));
    EXPECT_EQ(s.password, QStringLiteral("secret"));
    EXPECT_EQ(s.odbcDriver, QStringLiteral("PostgreSQL Unicode"));

    const ConnectionSettings mssql = connectionSettings(parseConfig(QStringLiteral("server:s\ndb:d\n")));
    EXPECT_EQ(mssql.engine, Engine::MsSql);
    EXPECT_EQ(mssql.user, QStringLiteral("sa"));
    EXPECT_TRUE(mssql.password.isEmpty()); // no password is built in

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
    EXPECT_TRUE(cs.contains(QStringLiteral("PWD={a;b}}c}")));
    EXPECT_TRUE(cs.contains(QStringLiteral("MARS_Connection=yes")));
    EXPECT_TRUE(cs.startsWith(QStringLiteral("DRIVER={ODBC Driver 18 for SQL Server}")));
}
