// The application state store: its slices, asynchronous actions and selectors under the names the
// screens use, the store assembly, and the library's first load and polling.
export * from '@lumenleaf/api-client';

export * from './core/analyticsContext';
export * from './core/authSlice';
export * from './core/clearLibrary';
export * from './core/jobsSlice';
export * from './core/loadStatus';
export * from './core/mergeChanges';
export * from './core/permissions';
export * from './core/refusedChangeToasts';
export * from './core/saveErrorToastMiddleware';
export type { AppDispatch, RootState } from './core/storeState';

export * from './library/booksSlice';
export * from './library/cloudsSlice';
export * from './library/usersSlice';
export * from './library/tagsSlice';
export type { LoadArguments } from './library/bulkRead';

export * from './notes/annotationsSlice';
export * from './notes/commentsSlice';
export * from './notes/bookmarksSlice';
export type * from './notes/noteRecords';

export * from './appStates/appStatesSlice';

export * from './interface/applicationActions';
export type * from './interface/applicationSlice';
export * from './interface/readerSlice';
export * from './interface/pdfSlice';
export * from './interface/searchSlice';
export * from './interface/homeSettingsSlice';
export * from './interface/cloudsAndContentSlice';

export * from './reports/reportActions';

export * from './store/createAppStore';
export * from './store/rootReducer';

export * from './libraryLoad/firstLoad';
export * from './libraryLoad/schedule';
export * from './libraryLoad/useLibraryLoad';
