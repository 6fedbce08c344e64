/*
 * Has a forked child work out font queries while the parent goes on, and brings the results back
 * through a pipe. StartAnswerProcess forks; the child runs the match callback on each query,
 * writes the encoded list, closes its end and may then run keep. TakeAnswers later reads up to end
 * of file, settles what becomes of the child and decodes the bytes. The two calls share the
 * child's pid and the pipe's read end, so a start must come before a take, and a new start is
 * refused until the last child was taken. EncodeAnswers and DecodeAnswers must agree on the order
 * of fields.
 */
#include "gdi/font_answers.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/single_threaded.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace gdi {

namespace {

// The pid from a successful start until TakeAnswers; -1 means none is pending, and from_child is
// open only in between.
pid_t child = -1;
int from_child = -1;
bool child_keeps = false;  // the child goes on, after sending its answers, to keep them
pid_t reap_at_exit = -1;   // a child still keeping its answers when they were taken

constexpr size_t kLongestField = 4096;  // a path or a family name longer than this is not read back
constexpr size_t kMostBytes = size_t(1) << 20;
constexpr int kWaitMs = 2000;

// The length comes first, so a field may itself hold digits, colons or line ends: "Arial" becomes
// "5:Arial".
void PutField(std::string* out, const std::string& field) {
    *out += std::to_string(field.size());
    *out += ':';
    *out += field;
}

void PutNumber(std::string* out, long number) { PutField(out, std::to_string(number)); }

// Reads the fields of what EncodeAnswers wrote, one at a time.
class FieldReader {
public:
    explicit FieldReader(const std::string& bytes) : bytes_(bytes) {}
    bool AtEnd() const { return at_ == bytes_.size(); }
    // For "5:Arial" the digits give length 5, the colon is stepped over and five bytes are copied.
    // Five digits are enough for kLongestField and keep the sum from overflowing. After a false
    // the position may have moved, so the caller must give up the whole text.
    bool Field(std::string* field) {
        size_t length = 0, digits = 0;
        while (at_ < bytes_.size() && bytes_[at_] >= '0' && bytes_[at_] <= '9' && digits < 5) {
            length = length * 10 + size_t(bytes_[at_++] - '0');
            ++digits;
        }
        if (digits == 0 || length > kLongestField || at_ >= bytes_.size() || bytes_[at_] != ':') return false;
        ++at_;
        // Compared by subtraction, as at_ is at most the size here and the difference cannot wrap.
        if (bytes_.size() - at_ < length) return false;
        field->assign(bytes_, at_, length);
        at_ += length;
        return true;
    }
    // Nine digits at most, so the value fits even a 32-bit long; a sign is refused like any other
    // non-digit.
    bool Number(long low, long high, long* number) {
        std::string field;
        if (!Field(&field) || field.empty() || field.size() > 9) return false;
        long value = 0;
        for (char c : field) {
            if (c < '0' || c > '9') return false;
            value = value * 10 + (c - '0');
        }
        if (value < low || value > high) return false;
        *number = value;
        return true;
    }

private:
    // Held by reference: the string must outlive the reader.
    const std::string& bytes_;
    size_t at_ = 0;
};

// The ranges are checked before the cast, so only 0 to 2 can become a FaceClass.
bool ReadQuery(FieldReader* in, FontQuery* query) {
    long face_class = 0, weight = 0, italic = 0;
    if (!in->Field(&query->family) || !in->Number(0, 2, &face_class) || !in->Number(1, 1000, &weight) ||
        !in->Number(0, 1, &italic) || !in->Field(&query->language))
        return false;
    query->face_class = FaceClass(face_class);
    query->weight = int(weight);
    query->italic = italic != 0;
    return true;
}

bool ReadFace(FieldReader* in, FaceChoice* face) {
    long index = 0, face_class = 0, bold = 0, italic = 0;
    if (!in->Field(&face->file) || face->file.empty() || !in->Number(0, 65535, &index) || !in->Field(&face->family) ||
        !in->Number(0, 2, &face_class) || !in->Number(0, 1, &bold) || !in->Number(0, 1, &italic))
        return false;
    face->index = int(index);
    face->face_class = FaceClass(face_class);
    face->bold = bold != 0;
    face->italic = italic != 0;
    return true;
}

// A pipe may take only part of a write, so the rest is offered again from where it stopped.
bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

// Monotonic, so setting the system clock neither shortens nor stretches a wait.
long long NowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

// Everything the child sends, until it closes the pipe by ending; false when it takes too long.
bool ReadAll(int fd, std::string* bytes) {
    const long long deadline = NowMs() + kWaitMs;
    char buffer[4096];
    for (;;) {
        // Worked out anew each round: a child that sends a little at a time still gets kWaitMs in
        // all, not per read.
        const long long left = deadline - NowMs();
        if (left <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        int ready = poll(&p, 1, int(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        if (bytes->size() + size_t(n) > kMostBytes) return false;
        bytes->append(buffer, size_t(n));
    }
}

}  // namespace

std::string EncodeAnswers(const std::vector<FontAnswer>& answers) {
    std::string out;
    for (const FontAnswer& answer : answers) {
        PutField(&out, answer.query.family);
        PutNumber(&out, long(answer.query.face_class));
        PutNumber(&out, answer.query.weight);
        PutNumber(&out, answer.query.italic);
        PutField(&out, answer.query.language);
        PutNumber(&out, answer.face ? 1 : 0);
        // An answer without a face ends at its 0, after six fields; one with a face has twelve.
        if (!answer.face) continue;
        PutField(&out, answer.face->file);
        PutNumber(&out, answer.face->index);
        PutField(&out, answer.face->family);
        PutNumber(&out, long(answer.face->face_class));
        PutNumber(&out, answer.face->bold);
        PutNumber(&out, answer.face->italic);
    }
    return out;
}

// Decodes into a list of its own, so on false the caller's is untouched. Empty input is a valid
// empty list.
bool DecodeAnswers(const std::string& bytes, std::vector<FontAnswer>* answers) {
    std::vector<FontAnswer> read;
    FieldReader in(bytes);
    while (!in.AtEnd()) {
        FontAnswer answer;
        long found = 0;
        if (!ReadQuery(&in, &answer.query) || !in.Number(0, 1, &found)) return false;
        if (found) {
            FaceChoice face;
            if (!ReadFace(&in, &face)) return false;
            answer.face = face;
        }
        read.push_back(answer);
    }
    *answers = std::move(read);
    return true;
}

void ReapAtExit() {
    if (reap_at_exit < 0) return;
    while (waitpid(reap_at_exit, nullptr, 0) < 0 && errno == EINTR) {
    }
    reap_at_exit = -1;
}

bool StartAnswerProcess(const std::vector<FontQuery>& queries,
                        const std::function<bool(const FontQuery&, FaceChoice*)>& match,
                        const std::function<void(const std::vector<FontAnswer>&)>& keep) {
    // Only a process without other threads can go on safely in a forked child.
    if (child >= 0 || !__libc_single_threaded) return false;
    int pipe_ends[2];
    if (pipe2(pipe_ends, O_CLOEXEC) != 0) return false;
    const pid_t pid = fork();
    if (pid < 0) {
        close(pipe_ends[0]);
        close(pipe_ends[1]);
        return false;
    }
    if (pid == 0) {
        // With the read end held by the parent alone, a write fails once the parent has gone,
        // instead of blocking on a full pipe.
        close(pipe_ends[0]);
        std::vector<FontAnswer> answers;
        for (const FontQuery& query : queries) {
            FontAnswer answer{query, std::nullopt};
            FaceChoice face;
            if (match(query, &face)) answer.face = face;
            answers.push_back(answer);
        }
        const bool sent = WriteAll(pipe_ends[1], EncodeAnswers(answers));
        // Closed before keep runs, since the parent reads until end of file and would otherwise
        // wait for keep too.
        close(pipe_ends[1]);
        if (sent && keep) keep(answers);
        // The child ends at once: nothing of the program's (its exit handlers, its buffers) runs twice.
        _exit(sent ? 0 : 1);
    }
    // The parent's copy of the write end must go, or its own read would never see end of file.
    close(pipe_ends[1]);
    child = pid;
    child_keeps = bool(keep);
    from_child = pipe_ends[0];
    return true;
}

std::vector<FontAnswer> TakeAnswers() {
    std::vector<FontAnswer> answers;
    if (child < 0) return answers;
    std::string bytes;
    const bool whole = ReadAll(from_child, &bytes);
    close(from_child);
    from_child = -1;
    // Killed first, so that the blocking waitpid below returns soon.
    if (!whole) kill(child, SIGKILL);
    // A child that sent its answers whole and is still keeping them is not waited for now (keeping
    // syncs a file); it is reaped when the program ends.
    int status = 0;
    pid_t reaped = 0;
    if (whole && child_keeps) {
        while ((reaped = waitpid(child, &status, WNOHANG)) < 0 && errno == EINTR) {
        }
        if (reaped == 0 && reap_at_exit < 0) {
            reap_at_exit = child;
            std::atexit(ReapAtExit);
        }
    } else {
        while ((reaped = waitpid(child, &status, 0)) < 0 && errno == EINTR) {
        }
    }
    // A child that dies midway also ends the stream, so its exit status counts as well. One still
    // running leaves reaped at 0 and is not taken for failed.
    const bool failed = reaped == child && (!WIFEXITED(status) || WEXITSTATUS(status) != 0);
    child = -1;
    if (!whole || failed || !DecodeAnswers(bytes, &answers)) answers.clear();
    return answers;
}

}  // namespace gdi
