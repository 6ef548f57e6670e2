// Console reporter for benchmarks that run a subject beside a plain baseline
// with the same arguments: after the table it prints, for each argument, the
// subject's frame rate ("fps" counter) as a share of the baseline's, from the
// medians when the runs were repeated, else from the mean of the runs.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

class BenchRatioReporter : public benchmark::ConsoleReporter {
public:
    // Runs whose function name starts with subjectPrefix are the subject, all
    // others the baseline; label turns an argument string into the line's name.
    // baselineName names the baseline in that line.
    BenchRatioReporter(std::string subjectPrefix, std::function<std::string(const std::string&)> label,
                       std::string baselineName = "plain GL")
        : prefix_(std::move(subjectPrefix)), label_(std::move(label)), baselineName_(std::move(baselineName))
    {
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            auto fps = run.counters.find("fps");
            if (fps == run.counters.end() || run.error_occurred)
                continue;
            const bool aggregate = run.run_type == Run::RT_Aggregate;
            if (aggregate && run.aggregate_name != "median")
                continue;
            const std::string name = run.run_name.function_name;
            Rates& rates = (name.rfind(prefix_, 0) == 0 ? subject_ : baseline_)[run.run_name.args];
            (aggregate ? rates.median : rates.sum) += fps->second.value;
            rates.runs += aggregate ? 0 : 1;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const auto& [args, rates] : subject_) {
            auto plain = baseline_.find(args);
            if (plain == baseline_.end() || plain->second.Value() <= 0)
                continue;
            printf("%s: %.2f fps, %s %.2f fps, ratio %.0f%%\n", label_(args).c_str(), rates.Value(),
                   baselineName_.c_str(), plain->second.Value(), 100.0 * rates.Value() / plain->second.Value());
        }
    }

private:
    struct Rates {
        double median = 0, sum = 0;
        int runs = 0;
        double Value() const { return median > 0 ? median : runs ? sum / runs : 0; }
    };
    std::string prefix_;
    std::function<std::string(const std::string&)> label_;
    std::string baselineName_;
    std::map<std::string, Rates> subject_, baseline_;
};
