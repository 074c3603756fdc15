// Control (apply, values, eval, load), error, and the diagnostic output of
// display, write, newline and format, which goes to standard error only.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#if defined(__unix__) || defined(__APPLE__)
#include <pthread.h>
#include <signal.h>
#endif

#include "scheme/builtins.h"
#include "scheme/mod.h"

namespace scheme::builtins {
namespace {

// display, write and newline print only while this is set (to any value);
// read at every call so a test or a developer can switch it at run time.
bool debug_output_on() { return std::getenv("VORNELLE_SCHEME_DEBUG") != nullptr; }

// Writes to standard error. A closed pipe must not end the program, so a
// SIGPIPE raised by this write is blocked and then discarded. Every byte
// costs a step, paid before anything is written: a loop that prints ends
// within its budget having written at most about a byte per step.
void write_stderr(std::string_view text) {
    if (text.empty()) return;
    detail::work(text.size());
#if defined(__unix__) || defined(__APPLE__)
    sigset_t pipe_only, old_mask;
    sigemptyset(&pipe_only);
    sigaddset(&pipe_only, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_only, &old_mask);
    sigset_t before;
    sigpending(&before);
    const bool was_pending = sigismember(&before, SIGPIPE);
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
    sigset_t after;
    sigpending(&after);
    if (!was_pending && sigismember(&after, SIGPIPE) && !sigismember(&old_mask, SIGPIPE)) {
        int sig;
        sigwait(&pipe_only, &sig);
    }
    pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
#else
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
#endif
    std::clearerr(stderr);
}

// The UTF-8 character that starts at s[i] (one byte for a broken sequence).
std::string_view char_at(std::string_view s, size_t i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    if (i + n > s.size()) n = s.size() - i;
    return s.substr(i, n);
}

Expected<std::string> format_text(std::string_view fmt, const Args& args, size_t first_arg) {
    detail::work_for_bytes(fmt.size());
    std::string out;
    size_t next = first_arg;
    for (size_t i = 0; i < fmt.size();) {
        // The text up to the next tilde is copied at once: a tilde is one
        // byte that no other UTF-8 character contains.
        const size_t tilde = std::min(fmt.find('~', i), fmt.size());
        out.append(fmt, i, tilde - i);
        i = tilde;
        if (i == fmt.size()) break;
        ++i;
        std::string_view directive = i < fmt.size() ? char_at(fmt, i) : std::string_view(" ");
        i += i < fmt.size() ? directive.size() : 0;
        if (directive == "~") {
            out += '~';
        } else if (directive == "%") {
            out += '\n';
        } else if (directive == "A" || directive == "a" || directive == "D" || directive == "d" ||
                   directive == "S" || directive == "s") {
            if (next >= args.size()) return Error{"format: too few arguments"};
            const bool write = directive == "S" || directive == "s";
            value::write_value(out, args[next++], write);
        } else {
            return scheme::error("format: unsupported directive ~{}", directive);
        }
    }
    return out;
}

}  // namespace

Result apply(Interp& interp, Args& args) {
    auto tail = args.back().to_vec();
    if (!tail) return expected("apply", "list", args.back());
    detail::work(tail->size());  // the procedure goes through its arguments too
    Args call;
    call.reserve(args.size() - 2 + tail->size());
    for (size_t k = 1; k + 1 < args.size(); ++k) call.push_back(std::move(args[k]));
    for (Value& v : *tail) call.push_back(std::move(v));
    return interp.apply(args[0], std::move(call));
}

Result values(Interp&, Args& args) {
    if (args.size() == 1) return std::move(args[0]);
    return Value::values(std::move(args).to_vector());
}

Result call_with_values(Interp& interp, Args& args) {
    Result produced = interp.apply(args[0], Args());
    if (!produced) return produced;
    Args call;
    if (produced.value().is_values()) {
        for (const Value& v : produced.value().as_values()->items) call.push_back(v);
    } else {
        call.push_back(produced.take());
    }
    return interp.apply(args[1], std::move(call));
}

// The second argument (a module) is ignored: everything runs among the globals.
Result eval(Interp& interp, Args& args) { return interp.eval(args[0], Env()); }

Result primitive_load(Interp& interp, Args& args) {
    if (!args[0].is_str()) return expected("load", "string", args[0]);
    Result r = interp.load_file(args[0].as_str());
    if (!r) return r;
    return Value::unspecified();
}

Result error_(Interp&, Args& args) {
    std::string message;
    for (size_t k = 0; k < args.size(); ++k) {
        if (k > 0) message += ' ';
        value::write_value(message, args[k], false);
    }
    return Error{std::move(message)};
}

// display and write alike print the display form (strings without quotes).
// Looking the switch up in the environment costs a few steps of its own.
Result display(Interp&, Args& args) {
    detail::work(2);
    if (debug_output_on()) write_stderr(args[0].display());
    return Value::unspecified();
}

Result newline(Interp&, Args&) {
    detail::work(2);
    if (debug_output_on()) write_stderr("\n");
    return Value::unspecified();
}

Result format(Interp&, Args& args) {
    if (!args[1].is_str()) return expected("format", "string", args[1]);
    auto text = format_text(args[1].as_str(), args, 2);
    if (!text) return text.error();
    if (args[0].is_false()) return Value::string(text.take());
    write_stderr(text.value());
    return Value::unspecified();
}

}  // namespace scheme::builtins
