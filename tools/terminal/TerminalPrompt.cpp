/*
 * Reads one line from the terminal with echo switched off, with one implementation for the Windows
 * console and one for POSIX terminals; either returns nothing when no terminal can be opened.
 */
#include "TerminalPrompt.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>
#endif

#include <string>

namespace qor::terminal {

#ifdef Q_OS_WIN

std::optional<QString> askHidden(const QString& prompt)
{
    // The console is opened by name rather than through standard input, so the prompt works even
    // when input or output is redirected.
    HANDLE in = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    HANDLE out = CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (in == INVALID_HANDLE_VALUE || out == INVALID_HANDLE_VALUE)
        return std::nullopt;
    DWORD mode = 0;
    GetConsoleMode(in, &mode);
    const std::wstring text = prompt.toStdWString();
    DWORD written = 0;
    WriteConsoleW(out, text.c_str(), DWORD(text.size()), &written, nullptr);
    SetConsoleMode(in, mode & ~ENABLE_ECHO_INPUT);
    wchar_t buffer[256];
    DWORD read = 0;
    const bool ok = ReadConsoleW(in, buffer, 255, &read, nullptr);
    SetConsoleMode(in, mode);
    // Echo was off, so the Enter key left the cursor on the prompt line; this moves it on.
    WriteConsoleW(out, L"\r\n", 2, &written, nullptr);
    CloseHandle(in);
    CloseHandle(out);
    if (!ok)
        return std::nullopt;
    QString line = QString::fromWCharArray(buffer, int(read));
    while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    return line;
}

#else

std::optional<QString> askHidden(const QString& prompt)
{
    const int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY);
    if (tty < 0)
        return std::nullopt;
    termios saved{};
    if (tcgetattr(tty, &saved) != 0) {
        ::close(tty);
        return std::nullopt;
    }
    const QByteArray text = prompt.toLocal8Bit();
    [[maybe_unused]] ssize_t n = ::write(tty, text.constData(), size_t(text.size()));
    termios quiet = saved;
    quiet.c_lflag &= ~tcflag_t(ECHO);
    // ECHONL still echoes the final newline, so the next output starts on its own line; TCSAFLUSH
    // drops anything typed before the prompt.
    quiet.c_lflag |= ECHONL;
    tcsetattr(tty, TCSAFLUSH, &quiet);
    std::string line;
    char c = 0;
    // Reading stops at a newline or at end of input, in which case what was read so far is
    // returned.
    while (::read(tty, &c, 1) == 1 && c != '\n')
        line.push_back(c);
    tcsetattr(tty, TCSAFLUSH, &saved);
    ::close(tty);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromLocal8Bit(line.data(), qsizetype(line.size()));
}

#endif

} // namespace qor::terminal
