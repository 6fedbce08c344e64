// KERNEL: memory, files and DOS paths, profiles, atoms, strings, time, chance, programs.
#pragma once

#include <cstdarg>

#include "types.h"

// ---- Global memory -------------------------------------------------------------------------------
#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_NOCOMPACT 0x0010
#define GMEM_NODISCARD 0x0020
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_DISCARDABLE 0x0100
#define GMEM_NOT_BANKED 0x1000
#define GMEM_SHARE 0x2000
#define GMEM_DDESHARE 0x2000
#define GMEM_NOTIFY 0x4000
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)
// Bits of GlobalFlags' result.
#define GMEM_DISCARDED 0x4000
#define GMEM_LOCKCOUNT 0x00FF

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);
HGLOBAL GlobalReAlloc(HGLOBAL hmem, DWORD bytes, UINT flags);
HGLOBAL GlobalFree(HGLOBAL hmem);  // 0 on success, the handle on failure
void* GlobalLock(HGLOBAL hmem);    // 0 for a stale handle
BOOL GlobalUnlock(HGLOBAL hmem);   // nonzero while the block stays locked
DWORD GlobalSize(HGLOBAL hmem);
UINT GlobalFlags(HGLOBAL hmem);  // low byte: lock count
HGLOBAL GlobalHandle(const void* p);

// ---- Files ---------------------------------------------------------------------------------------
#define OFS_MAXPATHNAME 128
#pragma pack(push, 1)
struct OFSTRUCT {
    BYTE cBytes;
    BYTE fFixedDisk;
    WORD nErrCode;
    BYTE reserved[4];
    char szPathName[OFS_MAXPATHNAME];
};
#pragma pack(pop)
static_assert(sizeof(OFSTRUCT) == 136, "OFSTRUCT keeps its documented layout");
typedef OFSTRUCT* LPOFSTRUCT;

#define OF_READ 0x0000
#define OF_WRITE 0x0001
#define OF_READWRITE 0x0002
#define OF_SHARE_COMPAT 0x0000
#define OF_SHARE_EXCLUSIVE 0x0010
#define OF_SHARE_DENY_WRITE 0x0020
#define OF_SHARE_DENY_READ 0x0030
#define OF_SHARE_DENY_NONE 0x0040
#define OF_PARSE 0x0100
#define OF_DELETE 0x0200
#define OF_VERIFY 0x0400
#define OF_SEARCH 0x0400
#define OF_CANCEL 0x0800
#define OF_CREATE 0x1000
#define OF_PROMPT 0x2000
#define OF_EXIST 0x4000
#define OF_REOPEN 0x8000

#define HFILE_ERROR ((HFILE)-1)
#define READ 0
#define WRITE 1
#define READ_WRITE 2

// DOS error codes found in OFSTRUCT::nErrCode and returned by the directory calls.
#define DOSERR_FILE_NOT_FOUND 2
#define DOSERR_PATH_NOT_FOUND 3
#define DOSERR_TOO_MANY_OPEN_FILES 4
#define DOSERR_ACCESS_DENIED 5
#define DOSERR_INVALID_HANDLE 6
#define DOSERR_INVALID_ACCESS 12
#define DOSERR_INVALID_DRIVE 15
#define DOSERR_CURRENT_DIRECTORY 16
#define DOSERR_NOT_SAME_DEVICE 17
#define DOSERR_NO_MORE_FILES 18
#define DOSERR_FILE_EXISTS 80
#define DOSERR_CANNOT_MAKE 82

// Returns the open file, or with OF_EXIST a nonzero value after closing it again, 0 for OF_PARSE and
// 1 for OF_DELETE; HFILE_ERROR with the DOS error in of->nErrCode. szPathName receives the full path
// in upper case and OEM characters; a path that does not fit is cut and the call fails. A bare name
// of an existing file is searched for in the current, Windows, system and program directories, then
// PATH.
HFILE OpenFile(LPCSTR name, OFSTRUCT* of, UINT style);
HFILE _lopen(LPCSTR path, int mode);
HFILE _lcreat(LPCSTR path, int attribute);
UINT _lread(HFILE hf, void* buffer, UINT count);  // bytes read, (UINT)HFILE_ERROR on error
UINT _lwrite(HFILE hf, const void* buffer, UINT count);
// Large-count forms: a whole file of more than 64 KB in one call.
LONG _hread(HFILE hf, void* buffer, LONG count);
LONG _hwrite(HFILE hf, const void* buffer, LONG count);
LONG _llseek(HFILE hf, LONG offset, int origin);  // origin 0 start, 1 current, 2 end
HFILE _lclose(HFILE hf);                          // 0 or HFILE_ERROR

// ---- DOS paths, drives and directories ------------------------------------------------------------
// Paths the programs see: "C:\DIR\FILE.EXT", a slash accepted for a backslash, matched without regard
// to case. Each drive letter maps to a host directory (see the settings file).
int GetCurrentDrive();            // 0 = A:, 2 = C:, ...
BOOL SetCurrentDrive(int drive);  // FALSE for a drive that is not mapped
// Current directory of a drive (0 = current drive, 1 = A:, ...) as "C:\DIR" into buffer; 0, 15 for a
// drive that is not mapped, 3 when the buffer is too small.
int GetCurrentDir(int drive, LPSTR buffer, int size);
int SetCurrentDir(LPCSTR path);             // changes drive too when the path names one; 0 or a DOS error
int MakeDir(LPCSTR path);                   // 0 or a DOS error (5 when it exists, 82 when it cannot be made)
int RemoveDir(LPCSTR path);                 // 0 or a DOS error (5 not empty, 16 the current directory)
int DeleteDosFile(LPCSTR path);             // 0 or a DOS error
int RenameDosFile(LPCSTR from, LPCSTR to);  // 0 or a DOS error (5 when the target exists, 17 across drives)
// Renames from over to in one step, replacing a to that exists and is not read-only (then 5).
int ReplaceDosFile(LPCSTR from, LPCSTR to);
// Writing a file whole or not at all (a platform extension): OpenReplacement gives a handle for
// writing a new version of dospath, which CommitReplacement puts in the file's place in one step,
// synced to the disk; until then readers see the old file. It refuses what OpenFile would refuse for
// writing (a read-only file, a directory, a folder that cannot be written); a new file gets the
// execute bit by its extension as with OpenFile. CommitReplacement returns 0 or a DOS error and
// closes the handle either way; after a failure the old file is as it was. DiscardReplacement (or
// _lclose) drops what was written.
HFILE OpenReplacement(LPCSTR dospath, int* doserror);
int CommitReplacement(HFILE hf);
// Many files committed as one, for one sync of the disk instead of one each: CommitReplacementLater
// closes the handle of a replacement written whole (0, or 6 when hf is none) and keeps the new
// version waiting beside its file, which stays as it was, not counted among the open files; 4 (the
// handle still open) when as many wait as the host lets the platform keep open.
// CommitWaitingReplacements commits every waiting one as CommitReplacement would; doserrors[i] (for
// i below size) gets 0 or the DOS error of the i-th that waited, in the order they came. The number
// that waited is returned.
int CommitReplacementLater(HFILE hf);
int CommitWaitingReplacements(int* doserrors, int size);
void DiscardReplacement(HFILE hf);
DWORD GetDosFileAttributes(LPCSTR path);  // 0xFFFFFFFF when it does not exist
BOOL IsDriveMapped(int drive);            // drive 0 = A:
#define FA_NORMAL 0x00
#define FA_RDONLY 0x01
#define FA_HIDDEN 0x02
#define FA_SYSTEM 0x04
#define FA_LABEL 0x08
#define FA_DIREC 0x10
#define FA_ARCH 0x20

// Directory listing with DOS wildcards ("*.*" also matches names without a dot), sorted by name.
// Directories (and "." and ".." below a drive's root) only when attrib holds FA_DIREC. Names come in
// upper case; a host name that is not a valid 8.3 name comes as its alias (PPPHHH~N.EEE, the rule of
// DESIGN.md's "Files and DOS paths"), which names the same file in every call that takes a path.
struct DOSFINDDATA {
    char name[13];  // an 8.3 name
    BYTE attrib;    // FA_ bits
    DWORD size;
    void* handle;  // search state; FindDosClose releases it
};
// 0, 3 when the directory does not exist, 18 when nothing matches. After a 0, call FindDosClose.
int FindDosFirst(LPCSTR pattern, UINT attrib, DOSFINDDATA* data);
int FindDosNext(DOSFINDDATA* data);
void FindDosClose(DOSFINDDATA* data);

// Host path of a DOS path (UTF-8), for the platform's own use: false when it cannot be mapped or does
// not fit.
bool DosPathToHost(LPCSTR dospath, char* hostpath, size_t size);
// Replaces the host file at hostpath (UTF-8) by size bytes of data, whole or not at all, as
// CommitReplacement puts a file in place: for tools that name host files. 0, or the host's error
// number (errno) of the failure; the old file then stays as it was.
int ReplaceHostFileWith(const char* hostpath, const void* data, size_t size);
// Replaces count host files as ReplaceHostFileWith does each, in the order given, but with one sync of
// their disk for them all instead of one each: for tools that write many files. errors[i]: 0, or the
// host's error number of that file's failure (that file stays as it was). Returns how many failed.
int ReplaceHostFilesWith(const char* const* hostpaths, const void* const* data, const size_t* sizes, int count,
                         int* errors);
// DOS path of a host path ("Z:\..." unless it lies under another drive's folder).
bool HostPathToDos(const char* hostpath, LPSTR dospath, size_t size);

// The folder where a program keeps what it learns of its user between runs, as a DOS path:
// $XDG_STATE_HOME/program, else ~/.local/state/program, made when missing. 0, 3 when there is no such
// folder to name (no home, a program name holding a path) or it does not fit, 82 when it cannot be made.
int GetStateFolder(LPCSTR program, LPSTR dospath, int size);
// Puts what was written to an open file on the disk before returning (DOS's commit): 0, 6 for a
// handle that is not open, 5 when the disk refuses.
int CommitDosFile(HFILE hf);

UINT GetWindowsDirectory(LPSTR buffer, UINT size);
UINT GetSystemDirectory(LPSTR buffer, UINT size);

// ---- Profiles (INI files) --------------------------------------------------------------------------
// A bare file name lies in the Windows directory; other names go through the drive map. Sections and
// keys match without regard to case. A null key lists the section's keys, a null section the sections
// (each name NUL-terminated, one more NUL at the end). Writing a null value deletes the key, a null
// key the section; all null is a flush and succeeds. Every call reads the file afresh.
int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buffer, int size, LPCSTR file);
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int def, LPCSTR file);
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);
int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buffer, int size);
UINT GetProfileInt(LPCSTR section, LPCSTR key, int def);
BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value);

// ---- Atoms -----------------------------------------------------------------------------------------
// String atoms are 0xC000..0xFFFF, counted, matched without regard to case; "#123" and MAKEINTATOM(123)
// are integer atoms below 0xC000. The local forms share the global table.
ATOM GlobalAddAtom(LPCSTR name);
ATOM GlobalFindAtom(LPCSTR name);
ATOM GlobalDeleteAtom(ATOM atom);  // 0 on success
UINT GlobalGetAtomName(ATOM atom, LPSTR buffer, int size);
ATOM AddAtom(LPCSTR name);
ATOM FindAtom(LPCSTR name);
ATOM DeleteAtom(ATOM atom);
UINT GetAtomName(ATOM atom, LPSTR buffer, int size);

// ---- Strings ---------------------------------------------------------------------------------------
int lstrlen(LPCSTR s);
LPSTR lstrcpy(LPSTR dst, LPCSTR src);
LPSTR lstrcpyn(LPSTR dst, LPCSTR src, int count);  // at most count - 1 characters and the NUL
LPSTR lstrcat(LPSTR dst, LPCSTR src);
int lstrcmp(LPCSTR a, LPCSTR b);
int lstrcmpi(LPCSTR a, LPCSTR b);
// The ANSI code page may be double-byte (932, 936, 949, 950): a lead byte and the byte after it make one
// character, which these step over whole.
BOOL IsDBCSLeadByte(BYTE c);
BOOL IsDBCSLeadByteEx(UINT codepage, BYTE c);  // in a code page named by its number
LPSTR AnsiNext(LPCSTR s);
LPSTR AnsiPrev(LPCSTR start, LPCSTR s);
LPSTR AnsiUpper(LPSTR s);  // a pointer below 0x10000 is one character in the low byte
LPSTR AnsiLower(LPSTR s);
UINT AnsiUpperBuff(LPSTR s, UINT len);
UINT AnsiLowerBuff(LPSTR s, UINT len);
BOOL IsCharAlpha(char c);
BOOL IsCharAlphaNumeric(char c);
BOOL IsCharUpper(char c);
BOOL IsCharLower(char c);
void OemToAnsi(LPCSTR oem, LPSTR ansi);
void AnsiToOem(LPCSTR ansi, LPSTR oem);
void OemToAnsiBuff(LPCSTR oem, LPSTR ansi, UINT len);
void AnsiToOemBuff(LPCSTR ansi, LPSTR oem, UINT len);
// %d %i %u %x %X %c %s, the l prefix, widths, precision, '-', '0' and '#', %%. %d, %u, %x and %c take
// an int and use its low 16 bits, as the old code's int; with l they take a LONG. At most 1024 bytes
// are written, the NUL included.
int wsprintf(LPSTR out, LPCSTR format, ...);
int wvsprintf(LPSTR out, LPCSTR format, va_list args);
// The same with a buffer size of our own: nothing is written past size bytes.
int wsprintfn(LPSTR out, size_t size, LPCSTR format, ...);

// Host text conversions at the boundary: UTF-8 <-> the platform's ANSI code page (platform.ini's
// `codepage=`: auto from the locale, else 1250 1251 1252 1253 1254 1257 1258 874 932 936 949 950).
// False when the text does not fit, is not valid UTF-8 or holds a character the code page lacks.
bool AnsiToUtf8(LPCSTR ansi, char* utf8, size_t size);
bool Utf8ToAnsi(const char* utf8, LPSTR ansi, size_t size);
UINT GetAnsiCodePage();  // the platform's ANSI code page
UINT GetKBCodePage();    // its OEM code page (437, 852, 866, ...)
// The same conversions in a code page named by its number; false too for a number not listed above.
bool CodePageToUtf8(UINT codepage, const char* bytes, char* utf8, size_t size);
bool Utf8ToCodePage(UINT codepage, const char* utf8, char* bytes, size_t size);

// ---- Time and chance -------------------------------------------------------------------------------
DWORD GetTickCount();  // milliseconds since the platform started, wrapping at 32 bits
DWORD GetCurrentTime();
LONG GetCalendarTime();  // seconds since 1970, as the C library's time()
int Random();            // 0 .. 32767
void SeedRandom(UINT seed);
#define RAND_LIMIT 32767

// ---- Programs and the instance ----------------------------------------------------------------------
// Starts a host program and returns at once: 33 when it started, else 2 (not found), 3 (path not
// found), 11 (not a program) or 5 (writes are confined, see ConfineWrites, and it lies outside). The
// first word names the program (found like OpenFile's bare names, ".EXE" added when it has no
// extension); it starts in the current DOS directory.
UINT WinExec(LPCSTR cmdline, UINT show);
void Yield();
int GetModuleFileName(HINSTANCE inst, LPSTR buffer, int size);
HINSTANCE GetInstance();  // the one instance handle of this process
void FatalAppExit(UINT action, LPCSTR message);
// A line for whoever debugs the program: printed on stderr when the platform setting debug=1 (or the
// environment variable WIN16_DEBUG=1) asks for it, and kept for the test harness. The platform writes
// here too, for instance why it refused a bitmap.
void OutputDebugString(LPCSTR text);

// ---- Platform settings -------------------------------------------------------------------------------
// The platform's own settings file (platform.ini in the settings folder, or under the prefix named by
// the environment variable WIN16_PREFIX). Keys live in section [platform].
int GetPlatformSetting(LPCSTR key, LPCSTR def, LPSTR buffer, int size);
int GetPlatformSettingInt(LPCSTR key, int def);
// The folder of the settings file (UTF-8 host path): $WIN16_PREFIX, which also holds drive C: as
// drive_c, or else $XDG_CONFIG_HOME/win16 (drive C: is then $XDG_DATA_HOME/win16/drive_c).
const char* PlatformPrefix();
// For a program that runs what it did not write (an installer's script from a disk): from now on every
// file it creates, writes, replaces, renames or removes, every directory it makes, every profile it
// writes and every program it starts must lie on drive C: or on a drive mapped to a folder inside the
// prefix; anything else fails as a place that cannot be written (access denied), and the refusal names
// the host path in the debug output. Reading is allowed everywhere. The kernel holds it too (Landlock):
// the calling thread and every program it starts afterwards can write only beneath those drives, the
// desktop-entry folders, the temporary folder and the prefix's state folder; files open already stay
// writable. The user lifts it for a trusted disk with confine=0 in platform.ini's section [section].
// TRUE when writes are confined.
BOOL ConfineWrites(LPCSTR section);

// Install records (a platform extension, for an installer): what an installation did, one record per
// destination, kept in the prefix's state folder, which no file call of a program reaches. Only these
// calls read or write it. OpenInstallRecord gives a handle on the record of a destination (its DOS
// path; case and trailing backslashes do not count): RECORD_READ an existing one (HFILE_ERROR when
// there is none), RECORD_APPEND one made when missing. AppendInstallRecord writes size bytes at its end
// whole or not at all (FALSE, the record as it was: a full disk); SyncInstallRecord puts what was
// written on the disk. RemoveInstallRecord removes it (0 or a DOS error). GetInstallRecordName gives
// the record's host path (UTF-8) for messages: its length, 0 when it does not fit. ShutInstallRecords
// closes the state folder to this process and every program it starts from then on, while writes are
// confined (ConfineWrites): handles open stay usable, nothing can open a record again (call it before
// starting a program).
#define RECORD_READ 0
#define RECORD_APPEND 1
HFILE OpenInstallRecord(LPCSTR destination, int mode);
BOOL AppendInstallRecord(HFILE hf, const void* text, UINT size);
BOOL SyncInstallRecord(HFILE hf);
int RemoveInstallRecord(LPCSTR destination);
int GetInstallRecordName(LPCSTR destination, LPSTR buffer, int size);
void ShutInstallRecords();
