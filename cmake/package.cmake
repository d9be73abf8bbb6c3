# Release archives.
