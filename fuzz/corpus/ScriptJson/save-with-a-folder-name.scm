; error: names a folder
(save "..")
