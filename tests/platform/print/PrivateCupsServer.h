#pragma once
// A CUPS scheduler of the test's own: a copy of the installed cupsd, in the foreground as a
// child process, with its configuration, spool, cache, state and logs in a temporary folder,
// listening on a socket in that folder only. Its queues hand each job to a small backend that
// writes the document as it came (job-<id>.pdf) and its options (job-<id>.options) into the
// output folder. This process's CUPS client is pointed at the socket while the object lives; the
// scheduler's whole process group is stopped when it goes, whatever ended the test.

#include <cups/cups.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/print/PrintTestSupport.h"
#include "tests/support/TestSupport.h"

namespace print_test {

class PrivateCupsServer {
public:
    struct Queue {
        std::string name;
        std::string info;
        std::string ppd;  // the PPD's text; empty for a raw queue
        bool accepting = true;
    };

    // The scheduler program, or empty when it is not installed.
    static std::string Program()
    {
        for (const char* p : {"/usr/sbin/cupsd", "/usr/local/sbin/cupsd"})
            if (access(p, X_OK) == 0) return p;
        return {};
    }

    explicit PrivateCupsServer(const std::vector<Queue>& queues)
    {
        namespace fs = std::filesystem;
        const std::string& d = mDir.path();
        for (const char* sub : {"root", "root/ppd", "spool", "spool/tmp", "cache", "state", "log", "bin",
                                "bin/backend", "bin/filter", "out"})
            fs::create_directory(d + "/" + sub);
        // Folders the scheduler, or the user it runs jobs as, goes through.
        chmod(d.c_str(), 0755);
        chmod(OutputDir().c_str(), 0777);
        // The scheduler's helpers come from the installed ones; the backend is ours.
        std::string serverBin = RunCommand("cups-config --serverbin 2>/dev/null");
        while (!serverBin.empty() && std::isspace(static_cast<unsigned char>(serverBin.back()))) serverBin.pop_back();
        if (serverBin.empty()) serverBin = "/usr/lib/cups";
        fs::create_directory_symlink(serverBin + "/daemon", d + "/bin/daemon");
        // A copy of the scheduler runs: a confinement profile for the system's print service
        // (AppArmor), which lets it read only the system's own folders, is not for this one.
        std::error_code copied;
        fs::copy_file(Program(), d + "/bin/cupsd", copied);
        chmod((d + "/bin/cupsd").c_str(), 0755);
        // Run as the scheduler's own user (0700), and as root when the scheduler is root.
        WriteFile(d + "/bin/backend/qmfile", kBackend, 0700);
        WriteFile(d + "/root/cups-files.conf",
                  "ServerRoot " + d + "/root\nRequestRoot " + d + "/spool\nTempDir " + d + "/spool/tmp\nCacheDir " + d +
                      "/cache\nStateDir " + d + "/state\nDataDir /usr/share/cups\nServerBin " + d + "/bin\nAccessLog " + d +
                      "/log/access_log\nErrorLog " + d + "/log/error_log\nPageLog " + d + "/log/page_log\nPrintcap " + d +
                      "/state/printcap\nPrintcapFormat bsd\n",
                  0644);
        WriteFile(d + "/root/cupsd.conf",
                  "Listen " + Socket() + "\nLogLevel info\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                  "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                  "<Policy default>\n<Limit All>\nOrder deny,allow\n</Limit>\n</Policy>\n",
                  0644);
        std::string printers;
        for (const Queue& q : queues) {
            printers += "<Printer " + q.name + ">\nInfo " + q.info + "\nDeviceURI qmfile:" + OutputDir() +
                        "\nState Idle\nAccepting " + (q.accepting ? "Yes" : "No") + "\nShared No\n</Printer>\n";
            if (!q.ppd.empty()) WriteFile(d + "/root/ppd/" + q.name + ".ppd", q.ppd, 0644);
        }
        WriteFile(d + "/root/printers.conf", printers, 0600);
        // A socket path has room for about 107 bytes.
        if (Socket().size() > 100) {
            mFailure = "the temporary folder's path is too long for a socket: " + Socket();
            return;
        }
        Start(queues.size());
    }

    ~PrivateCupsServer()
    {
        Stop();
        cupsSetServer(nullptr);
        if (mHadServer)
            setenv("CUPS_SERVER", mOldServer.c_str(), 1);
        else
            unsetenv("CUPS_SERVER");
    }
    PrivateCupsServer(const PrivateCupsServer&) = delete;
    PrivateCupsServer& operator=(const PrivateCupsServer&) = delete;

    // Empty when the scheduler runs and lists every queue; otherwise why not, with its log.
    const std::string& Failure() const { return mFailure; }
    std::string Socket() const { return mDir / "cups.sock"; }
    std::string OutputDir() const { return mDir / "out"; }
    std::string Folder() const { return mDir.path(); }
    pid_t Pid() const { return mPid; }
    std::string Log() const { return testing_support::ReadAll(mDir / "log/error_log"); }

    // Waits until the queue has at least count jobs and all of them have ended. Empty when they
    // completed; otherwise what they are, with the scheduler's log.
    std::string WaitForJobs(const std::string& queue, int count, std::chrono::seconds bound = std::chrono::seconds(60))
    {
        const auto until = std::chrono::steady_clock::now() + bound;
        std::string states;
        for (;;) {
            cups_job_t* jobs = nullptr;
            const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
            bool ended = n >= count, completed = ended;
            states.clear();
            for (int i = 0; i < n; ++i) {
                states += " job " + std::to_string(jobs[i].id) + ": state " + std::to_string(jobs[i].state);
                if (jobs[i].state < IPP_JSTATE_CANCELED) ended = false;
                if (jobs[i].state != IPP_JSTATE_COMPLETED) completed = false;
            }
            cupsFreeJobs(n, jobs);
            if (ended)
                return completed ? std::string() : "a job of " + queue + " did not complete:" + states + "\n" + Log();
            if (std::chrono::steady_clock::now() > until)
                return "the jobs of " + queue + " did not end in " + std::to_string(bound.count()) + " s (" +
                       std::to_string(n) + " of " + std::to_string(count) + " there:" + states + ")\n" + Log();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    // The documents the backend wrote, in the order of their jobs.
    std::vector<std::string> Outputs(const std::string& extension = ".pdf") const
    {
        std::vector<std::pair<int, std::string>> found;
        for (const auto& e : std::filesystem::directory_iterator(OutputDir())) {
            const std::string name = e.path().filename().string();
            if (name.rfind("job-", 0) == 0 && e.path().extension() == extension)
                found.push_back({std::atoi(name.c_str() + 4), e.path().string()});
        }
        std::sort(found.begin(), found.end());
        std::vector<std::string> paths;
        for (auto& f : found) paths.push_back(f.second);
        return paths;
    }

    // Stops the scheduler and every process of its group; true when none is left.
    bool Stop()
    {
        if (mPid <= 0) return true;
        kill(-mPid, SIGTERM);
        bool reaped = false;
        for (int i = 0; i < 200 && !reaped; ++i) {
            reaped = waitpid(mPid, nullptr, WNOHANG) == mPid;
            if (!reaped) std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        if (!reaped) {
            kill(-mPid, SIGKILL);
            waitpid(mPid, nullptr, 0);
        }
        // Backends still running would be in the group too.
        kill(-mPid, SIGKILL);
        mPid = -1;
        return reaped;
    }

private:
    static constexpr const char* kBackend =
        "#!/bin/sh\n"
        "# Keeps each job's document as it came, and its options, in the folder the device URI names.\n"
        "if [ $# -eq 0 ]; then echo 'direct qmfile \"Unknown\" \"Test folder\"'; exit 0; fi\n"
        "dir=${DEVICE_URI#qmfile:}\n"
        "printf 'title=%s copies=%s %s\\n' \"$3\" \"$4\" \"$5\" > \"$dir/job-$1.options\"\n"
        "cat \"${6:-/dev/stdin}\" > \"$dir/job-$1.part\" && mv \"$dir/job-$1.part\" \"$dir/job-$1.pdf\"\n";

    static void WriteFile(const std::string& path, const std::string& text, mode_t mode)
    {
        testing_support::WriteAll(path, text);
        chmod(path.c_str(), mode);
    }

    void Start(size_t queues)
    {
        const std::string program = mDir / "bin/cupsd";
        const std::string conf = mDir / "root/cupsd.conf", files = mDir / "root/cups-files.conf",
                          out = mDir / "log/cupsd.out";
        std::vector<std::string> args{program, "-f", "-c", conf, "-s", files};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const int log = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
        const pid_t parent = getpid();
        mPid = fork();
        if (mPid == 0) {
            // Its own process group, gone with this process even when the test dies.
            setpgid(0, 0);
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != parent) _exit(127);
            dup2(null, 0);
            dup2(log, 1);
            dup2(log, 2);
            execv(argv[0], argv.data());
            _exit(127);
        }
        if (log >= 0) close(log);
        if (null >= 0) close(null);
        if (mPid < 0) {
            mFailure = "cupsd could not be started";
            return;
        }
        setpgid(mPid, mPid);

        const char* old = std::getenv("CUPS_SERVER");
        mHadServer = old != nullptr;
        if (old) mOldServer = old;
        setenv("CUPS_SERVER", Socket().c_str(), 1);
        cupsSetServer(Socket().c_str());

        // Ready when the queues are listed.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (;;) {
            int status = 0;
            if (waitpid(mPid, &status, WNOHANG) == mPid) {
                mPid = -1;
                mFailure = "cupsd ended at once (status " + std::to_string(status) + ")\n" +
                           testing_support::ReadAll(out) + Log();
                return;
            }
            if (access(Socket().c_str(), F_OK) == 0) {
                cups_dest_t* dests = nullptr;
                const int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
                cupsFreeDests(n, dests);
                if (n >= static_cast<int>(queues)) return;
            }
            if (std::chrono::steady_clock::now() > until) {
                mFailure = "cupsd did not list its queues within 30 s\n" + testing_support::ReadAll(out) + Log();
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    testing_support::TempDir mDir;
    pid_t mPid = -1;
    bool mHadServer = false;
    std::string mOldServer;
    std::string mFailure;
};

// A PPD for a printer that takes PDF as it is: A4 and the postcard, the resolutions given (the
// last is the default), and the same margin in points on every side of the postcard.
inline std::string PdfPrinterPpd(const std::string& model, const std::vector<int>& dpis, double postcardMargin = 0)
{
    const double w = 283.465, h = 419.528, m = postcardMargin;
    std::string ppd =
        "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
        "*LanguageEncoding: ISOLatin1\n*PCFileName: \"QMTEST.PPD\"\n*Manufacturer: \"Test\"\n*Product: \"(" +
        model + ")\"\n*ModelName: \"" + model + "\"\n*ShortNickName: \"" + model + "\"\n*NickName: \"" + model +
        "\"\n*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n*ColorDevice: True\n*DefaultColorSpace: RGB\n"
        "*FileSystem: False\n*Throughput: \"1\"\n*LandscapeOrientation: Plus90\n*TTRasterizer: Type42\n"
        "*cupsVersion: 2.4\n*cupsFilter2: \"application/pdf application/pdf 0 -\"\n";
    const auto num = [](double v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.3f", v);
        return std::string(buf);
    };
    for (const char* key : {"PageSize", "PageRegion"}) {
        ppd += std::string("*OpenUI *") + key + ": PickOne\n*OrderDependency: 10 AnySetup *" + key + "\n*Default" + key +
               ": A4\n*" + key + " A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n*" + key + " Postcard/Postcard: \"<</PageSize[" +
               num(w) + " " + num(h) + "]>>setpagedevice\"\n*CloseUI: *" + key + "\n";
    }
    ppd += "*DefaultImageableArea: A4\n*ImageableArea A4/A4: \"0 0 595 842\"\n*ImageableArea Postcard/Postcard: \"" +
           num(m) + " " + num(m) + " " + num(w - m) + " " + num(h - m) + "\"\n*DefaultPaperDimension: A4\n"
           "*PaperDimension A4/A4: \"595 842\"\n*PaperDimension Postcard/Postcard: \"" + num(w) + " " + num(h) + "\"\n";
    ppd += "*OpenUI *Resolution: PickOne\n*OrderDependency: 20 AnySetup *Resolution\n*DefaultResolution: " +
           std::to_string(dpis.back()) + "dpi\n";
    for (int r : dpis)
        ppd += "*Resolution " + std::to_string(r) + "dpi/" + std::to_string(r) + " dpi: \"<</HWResolution[" +
               std::to_string(r) + " " + std::to_string(r) + "]>>setpagedevice\"\n";
    ppd += "*CloseUI: *Resolution\n*DefaultFont: Courier\n*Font Courier: Standard \"(002.004S)\" Standard ROM\n";
    return ppd;
}

// Whether any process still runs with the folder in its command line (a scheduler, a backend).
inline bool ProcessesLeftIn(const std::string& folder)
{
    // "[/]tmp/..." finds the folder without finding the shell that runs pgrep.
    const std::string command = "pgrep -f '[" + folder.substr(0, 1) + "]" + folder.substr(1) + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

}  // namespace print_test
