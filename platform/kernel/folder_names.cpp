// A folder's names and their DOS names, kept up to date one name at a time. The rule is the one of
// dos_names.h over the whole folder: a short name belongs to the host name that is it in capitals,
// else to the first in byte order; every other name is numbered with the names that share its alias's
// stem and extension, in byte order, past the names already taken. A name's parts are worked out once.
#include "kernel/charset.h"
#include "kernel/folder_listing.h"

namespace kernel {

void FolderListing::Add(const std::string& host, unsigned char type) {
    auto found = names_.find(host);
    if (found != names_.end()) {
        found->second.type = type;  // the entry may be another one of the same name now
        return;
    }
    ListedName& name = names_[host];
    name.parts = DosNamePartsOf(host);
    name.type = type;
    std::string ansi;
    if (Utf8StringToAnsi(host, &ansi)) by_upper_[AnsiStringUpper(ansi)].insert(host);
    if (!name.parts.short_name.empty()) {
        claims_[name.parts.short_name].insert(host);
        Reown(name.parts.short_name);
    } else {
        const std::string group = GroupOf(name.parts);
        groups_[group].insert(host);
        Renumber(group);
    }
}

void FolderListing::Remove(const std::string& host) {
    auto found = names_.find(host);
    if (found == names_.end()) return;
    const ListedName name = found->second;
    names_.erase(found);
    std::string ansi;
    if (Utf8StringToAnsi(host, &ansi)) {
        auto upper = by_upper_.find(AnsiStringUpper(ansi));
        if (upper != by_upper_.end() && upper->second.erase(host) && upper->second.empty()) by_upper_.erase(upper);
    }
    auto held = by_dos_.find(name.dos);
    if (held != by_dos_.end() && held->second == host) by_dos_.erase(held);
    const std::string group = GroupOf(name.parts);
    auto members = groups_.find(group);
    if (members != groups_.end()) members->second.erase(host);
    if (!name.parts.short_name.empty()) {
        auto claim = claims_.find(name.parts.short_name);
        if (claim != claims_.end()) claim->second.erase(host);
        Reown(name.parts.short_name);
    }
    Renumber(group);
}

void FolderListing::SetType(const std::string& host, unsigned char type) {
    auto found = names_.find(host);
    if (found != names_.end()) found->second.type = type;
}

const ListedName* FolderListing::Entry(const std::string& host) const {
    auto found = names_.find(host);
    return found == names_.end() ? nullptr : &found->second;
}

const std::string* FolderListing::HostOfDos(const std::string& dos) const {
    auto found = by_dos_.find(dos);
    return found == by_dos_.end() ? nullptr : &found->second;
}

const std::string* FolderListing::HostOfUpper(const std::string& upper_ansi) const {
    auto found = by_upper_.find(upper_ansi);
    return found == by_upper_.end() ? nullptr : &*found->second.begin();
}

// Gives a short name to its owner; the other host names that are it become long names, and the
// aliases numbered past it are numbered again.
void FolderListing::Reown(const std::string& short_name) {
    std::set<std::string> touched;
    std::string owner;
    auto claim = claims_.find(short_name);
    if (claim != claims_.end() && !claim->second.empty()) {
        const std::string capitals = AnsiStringToUtf8(short_name);
        owner = claim->second.count(capitals) ? capitals : *claim->second.begin();
        for (const std::string& host : claim->second) {
            const std::string group = GroupOf(names_[host].parts);
            const bool changed = host == owner ? groups_[group].erase(host) > 0 : groups_[group].insert(host).second;
            if (changed) touched.insert(group);
        }
    }
    if (claim != claims_.end() && claim->second.empty()) claims_.erase(claim);
    if (!owner.empty()) {
        auto held = by_dos_.find(short_name);
        if (held != by_dos_.end() && held->second != owner) names_[held->second].dos.clear();
        by_dos_[short_name] = owner;
        names_[owner].dos = short_name;
    }
    // A short name of alias form is taken from, or left to, the aliases it would be one of.
    std::string stem, ext;
    if (SplitAlias(short_name, &stem, &ext)) touched.insert(stem + "|" + ext);
    for (const std::string& group : touched) Renumber(group);
}

void FolderListing::Renumber(const std::string& group) {
    auto members = groups_.find(group);
    if (members == groups_.end()) return;
    for (const std::string& host : members->second) {
        ListedName& name = names_[host];
        auto held = by_dos_.find(name.dos);
        if (held != by_dos_.end() && held->second == host) by_dos_.erase(held);
        name.dos.clear();
    }
    for (const std::string& host : members->second) {
        ListedName& name = names_[host];
        for (int number = 1; number <= 9 && name.dos.empty(); ++number) {
            const std::string alias = AliasOf(name.parts, number);
            if (by_dos_.emplace(alias, host).second) name.dos = alias;
        }
    }
    if (members->second.empty()) groups_.erase(members);
}

}  // namespace kernel
