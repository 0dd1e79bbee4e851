// A FIFO for the tests of what refuses to read one. A thread opens it for
// writing (which waits for a reader), writes a text and closes it, so code
// that wrongly opens the FIFO as a file reads that text and succeeds instead
// of hanging; code that refuses the FIFO never takes the text. The
// destructor releases the writer however the test went.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <thread>

class FifoFeeder {
public:
    FifoFeeder(std::string path, std::string text) : m_path(std::move(path)) {
        // A reader that opens and closes at once leaves the writer with a
        // pipe without reader: its write must fail, not end the test.
        ::signal(SIGPIPE, SIG_IGN);
        m_made = ::mkfifo(m_path.c_str(), 0600) == 0;
        if (!m_made) return;
        m_writer = std::thread([this, text = std::move(text)] {
            int fd = ::open(m_path.c_str(), O_WRONLY | O_CLOEXEC);
            if (fd < 0) return;
            std::size_t done = 0;
            while (done < text.size()) {
                ssize_t n = ::write(fd, text.data() + done, text.size() - done);
                if (n <= 0) break;
                done += std::size_t(n);
            }
            ::close(fd);
        });
    }
    ~FifoFeeder() {
        if (!m_made) return;
        // A read end of our own wakes a writer still waiting in its open; the
        // writer's bytes then go into the pipe and are dropped with it.
        int fd = ::open(m_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        m_writer.join();
        if (fd >= 0) ::close(fd);
        ::unlink(m_path.c_str());
    }
    FifoFeeder(const FifoFeeder&) = delete;
    FifoFeeder& operator=(const FifoFeeder&) = delete;

    bool Made() const { return m_made; }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    bool m_made = false;
    std::thread m_writer;
};
