#include "language/program_files.h"

#include <unordered_map>

namespace travik {

namespace {

// The name part of a path, for a finding that names another file.
std::string_view namePartOf(std::string_view path) {
#ifdef _WIN32
    const size_t cut = path.find_last_of("\\/:");
#else
    const size_t cut = path.find_last_of('/');
#endif
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

std::string lineText(size_t line) { return std::to_string(line + 1); }

}  // namespace

ProgramFiles ProgramFiles::gather(const ProgramModel& program, const std::string& path, IncludeReader& reader) {
    ProgramFiles p;
    p.files_.push_back({path, &program});
    p.includes_.emplace_back();
    p.include(0, reader);
    return p;
}

void ProgramFiles::include(size_t file, IncludeReader& reader) {
    std::vector<std::string> names;
    files_[file].model->forEachFact([&](const Fact& f) {
        if (f.kind == FactKind::Include) names.emplace_back(f.name);
    });
    for (const std::string& name : names) {
        std::string found;
        const ProgramModel* model = files_.size() < kMaxFiles ? reader.read(files_[file].path, name, found) : nullptr;
        if (!model) {
            includes_[file].push_back(kMissing);
            ++missing_;
            continue;
        }
        size_t target = 0;
        while (target < files_.size() && files_[target].path != found) ++target;
        includes_[file].push_back(target);
        if (target < files_.size()) continue;  // each file is read once
        files_.push_back({found, model});
        includes_.emplace_back();
        include(target, reader);
    }
}

template <typename F>
void ProgramFiles::walkFile(size_t file, F& f, std::vector<bool>& visited) const {
    size_t next = 0;
    files_[file].model->forEachFact([&](const Fact& fact) {
        f(file, fact);
        if (fact.kind != FactKind::Include) return;
        const size_t target = next < includes_[file].size() ? includes_[file][next] : kMissing;
        ++next;
        if (target != kMissing && !visited[target]) {
            visited[target] = true;
            walkFile(target, f, visited);
        }
    });
}

template <typename F>
void ProgramFiles::walk(F&& f) const {
    std::vector<bool> visited(files_.size(), false);
    if (files_.empty()) return;
    visited[0] = true;
    walkFile(0, f, visited);
}

bool ProgramFiles::hasEnd() const {
    for (const File& f : files_)
        if (f.model->endLine() != ProgramModel::npos) return true;
    return false;
}

std::optional<ProgramPlace> ProgramFiles::label(std::string_view name) const {
    std::optional<ProgramPlace> found;
    walk([&](size_t file, const Fact& f) {
        if (!found && (f.kind == FactKind::Label || f.kind == FactKind::End) && sameName(f.name, name))
            found = ProgramPlace{file, f.line, f.column};
    });
    return found;
}

std::optional<ProgramFiles::Function> ProgramFiles::function(std::string_view name) const {
    std::optional<Function> found;
    bool pending = false;
    walk([&](size_t file, const Fact& f) {
        if (pending && f.kind == FactKind::Entry) found->entry = std::string(f.name);
        pending = false;
        if (!found && f.kind == FactKind::Function && sameName(f.name, name)) {
            found = Function{ProgramPlace{file, f.line, f.column}, std::string()};
            pending = true;
        }
    });
    return found;
}

std::vector<ProgramFiles::Listed> ProgramFiles::labelsAndFunctions() const {
    std::vector<Listed> out;
    std::unordered_map<std::string, ProgramPlace> labels;
    std::vector<std::pair<size_t, std::string>> entries;  // function's row, its entry label
    walk([&](size_t file, const Fact& f) {
        const ProgramPlace place{file, f.line, f.column};
        switch (f.kind) {
        case FactKind::Label:
        case FactKind::End:
            out.push_back({std::string(f.name), false, place});
            labels.emplace(foldedName(f.name), place);
            break;
        case FactKind::Function:
            out.push_back({std::string(f.name), true, place});
            break;
        case FactKind::Entry:
            if (!out.empty() && out.back().function) entries.emplace_back(out.size() - 1, foldedName(f.name));
            break;
        default:
            break;
        }
    });
    for (const auto& [row, entry] : entries) {
        const auto at = labels.find(entry);
        if (at != labels.end()) out[row].place = at->second;
    }
    return out;
}

std::vector<ProgramFinding> ProgramFiles::findings() const {
    // The first definition of each label, then every place in reading order.
    std::unordered_map<std::string, ProgramPlace> first;
    walk([&](size_t file, const Fact& f) {
        if (f.kind == FactKind::Label || f.kind == FactKind::End)
            first.emplace(foldedName(f.name), ProgramPlace{file, f.line, f.column});
    });
    const auto defined = [&](std::string_view name) {
        return isSystemLabel(name) || first.count(foldedName(name)) > 0;
    };
    const bool judge = judged();
    std::vector<ProgramFinding> out;
    std::string function;  // the name of the Function fact just read
    std::vector<size_t> includeNext(files_.size(), 0);
    walk([&](size_t file, const Fact& f) {
        const ProgramPlace place{file, f.line, f.column};
        const std::string name(f.name);
        switch (f.kind) {
        case FactKind::Include: {
            const size_t n = includeNext[file]++;
            if (n < includes_[file].size() && includes_[file][n] == kMissing)
                out.push_back({place, "warning: the include file " + name + " was not found"});
            break;
        }
        case FactKind::Label:
        case FactKind::End: {
            const ProgramPlace& at = first.at(foldedName(f.name));
            if (at == place) break;
            std::string also = "also on line " + lineText(at.line);
            if (at.file != file) also += " of " + std::string(namePartOf(files_[at.file].path));
            out.push_back({place, "warning: the label " + name + " is defined twice (" + also + ")"});
            break;
        }
        case FactKind::Goto:
            if (judge && !defined(f.name)) out.push_back({place, "warning: the label " + name + " is not defined"});
            break;
        case FactKind::Entry:
            if (judge && !function.empty() && !defined(f.name))
                out.push_back({place, "warning: the function " + function + " has no entry label " + name});
            break;
        default:
            break;
        }
        function = f.kind == FactKind::Function ? name : std::string();
    });
    return out;
}

}  // namespace travik
