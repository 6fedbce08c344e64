// The uninstall record: what an installation did, kept by the platform in its state folder under the
// destination's name (OpenInstallRecord), where no file line of a script can reach it. The record is
// written ahead: each step appends what it is about to do before it does it, and the lines of a batch
// of files are on the disk before those files take their places, so a run that is killed or stops on
// a full disk leaves a record that /UNINSTALL= completes. Taking an installation back (/UNINSTALL=, or
// the rollback of a quit run) goes in reverse order: profile entries, then the group's items and the
// group, then files and directories, marking each thing done in the record; the record goes last.
//
// The record is text: the line "Brevix uninstall record 2", then one entry a line, fields separated
// by tabs:
//   W destination                          the installation's destination (the first entry)
//   T title                                the script's title (the last one counts)
//   D path                                 a directory about to be made
//   F path crc created                     a file about to take its place, the CRC-32 of its bytes in
//                                          hex; created 0 when a file was there before (it stays)
//   P file section key had old             a profile entry about to be written; file the full path,
//                                          empty for WIN.INI; had holds K (the key was there, with the
//                                          value old), S (the section was there), F (the file was there)
//   g name existed                         the group step about to go; existed 1: the group was there
//   b title                                an item of that group before the step
//   G name created                         the group, after the step; created 0: it was there before
//   I title desktop                        an item the step added, with its desktop entry's file name
//   R title arguments                      an item it replaced, as the AddItem arguments that make it
//   X command                              a program about to be started (nothing to take back)
//   Z n                                    entry n (from 0, the lines after the first) is done with:
//                                          taken back, or not made after all
// A record is used only when every line keeps these rules and everything it says was made lies
// beneath its destination or a directory it made (see brevixu.cpp); any other is refused whole.
#pragma once

#include <string>

#include "win16.h"

// CRC-32 (the polynomial of zip and PNG) of size more bytes after crc (0 to begin with).
DWORD Crc32(DWORD crc, const void* bytes, size_t size);

// Starts recording the installation into destination: an earlier record of it is read and added
// to, so an installation over an earlier one still knows what the earlier one made. FALSE when that
// record cannot be used (RecordRefusal says why); nothing is recorded then.
BOOL BeginRecord();
// Why the record of the installation was refused, with its name; empty when it was not.
const std::string& RecordRefusal();
// Records the directory about to be made; FALSE when the record cannot be written. DirectoryMade
// says how it went.
BOOL RecordDirectory(LPCSTR path);
void DirectoryMade(LPCSTR path, BOOL made);
// Whether this run made the directory (a trailing backslash ignored): nothing in it was there before.
BOOL MadeInThisRun(LPCSTR directory);
// Records the file about to take its place at path, its bytes summing to sum (Crc32); existed: a
// file is there now. FALSE when the record cannot be written (the file must not take its place).
BOOL RecordFile(LPCSTR path, BOOL existed, DWORD sum);
// Puts what was recorded on the disk, before a batch of files takes its place; FALSE when it cannot.
BOOL SyncRecord();
// Records what the profile entry holds before the installation writes it. file: NULL for WIN.INI.
// FALSE when the record cannot be written (the entry must not be written).
BOOL RecordProfile(LPCSTR file, LPCSTR section, LPCSTR key);
// Before the group's commands go: the group of this name and its items as they are.
void GroupBefore(LPCSTR name);
// After the Program Manager carried them out: the group and the items it added are recorded.
void GroupAfter();
// Records the program about to be started; FALSE when the record cannot be written.
BOOL RecordProgram(LPCSTR command);
// Whether this run recorded anything beyond directories (a file, a profile entry, the group, a program).
BOOL RunInstalledAnything();
// The end of a run: a record that holds nothing more is removed.
void EndRecord();

// Uninstall: reads the record of the installation in folder; FALSE when there is none or it is
// refused (RecordRefusal).
BOOL LoadRecord(LPCSTR folder);
// The installation's title, from its record.
LPCSTR RecordTitle();
// Taking back: from 0 for an uninstall; RunStart() for what this run did (the rollback).
size_t RunStart();
// Gives back the profile entries.
void UndoProfiles(size_t from = 0);
// The Program Manager commands that remove the items and the group the installation added; empty
// when there is nothing to remove.
std::string UndoGroupCommands(size_t from = 0);
// Marks the group step taken back.
void GroupUndone(size_t from = 0);
// Removes the files whose content is unchanged, then the directories that are empty; the number of
// things left in place (each logged with why).
int UndoFiles(size_t from = 0);
// Removes the record, when all that it holds is taken back.
void RemoveRecord();
